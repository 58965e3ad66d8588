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

}  // namespace zendrel
