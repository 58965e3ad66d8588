// Whole numbers and sizes as the programs' command lines and lists write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zendrel {

// A whole number from `least` to `most`, written in digits only ("007" is 7).
std::optional<unsigned> parseWholeNumber(std::string_view text, unsigned least, unsigned most);

// A width and a height in pixels.
struct Size {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  bool operator==(const Size&) const = default;
};

// "WxH": two whole numbers, each from `least` to 65535, joined by one 'x'.
std::optional<Size> parseSize(std::string_view text, unsigned least);

}  // namespace zendrel
