// What both fuzzers check with: a failed check ends the run as a crash, and
// fields are read from the input without the program's own reader.
#pragma once

#include <cstdint>

namespace zendrel::fuzzing {

inline void require(bool holds) {
  if (!holds) __builtin_trap();
}

// The little-endian field of `size` bytes at `at`.
inline std::uint64_t field(const std::uint8_t* bytes, std::uint64_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

}  // namespace zendrel::fuzzing
