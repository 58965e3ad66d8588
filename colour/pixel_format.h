// The two 16-bit pixel encodings an image file can hold, and their names on
// the command line and in messages.
#pragma once

#include <optional>
#include <string_view>

namespace zendrel {

// Rgb565: red bits 15-11, green bits 10-5, blue bits 4-0 (the default).
// Rgb555: red bits 14-10, green bits 9-5, blue bits 4-0, bit 15 always 0.
enum class PixelFormat { Rgb565, Rgb555 };

// "565" or "555".
constexpr std::string_view pixelFormatName(PixelFormat format) {
  return format == PixelFormat::Rgb565 ? "565" : "555";
}

// The encoding named exactly "565" or "555"; nothing for any other text.
constexpr std::optional<PixelFormat> pixelFormatNamed(std::string_view name) {
  if (name == "565") return PixelFormat::Rgb565;
  if (name == "555") return PixelFormat::Rgb555;
  return std::nullopt;
}

}  // namespace zendrel
