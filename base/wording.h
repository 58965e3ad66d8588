// Numbers with the noun they count, in the programs' messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zendrel {

// "1 byte", "2 bytes": `one` for exactly 1, `many` otherwise.
inline std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

inline std::string byteCount(std::uint64_t n) { return counted(n, "byte", "bytes"); }

// `text` with `fill` put before it until it is `width` characters long:
// padLeft("7", 4, '0') is "0007".
inline std::string padLeft(const std::string& text, std::size_t width, char fill = ' ') {
  return std::string(width > text.size() ? width - text.size() : 0, fill) + text;
}

}  // namespace zendrel
