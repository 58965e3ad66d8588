// One image's entry in the header table of a sprite file or an image file,
// and its 8 bytes in the file.
#pragma once

#include <cstdint>

#include "formats/little_endian.h"

namespace zendrel {

// `offset` is where the image's first index byte (sprite file) or first pixel
// value (image file) lies, counted from the start of the file whose header
// table holds the entry.
struct ImageHeader {
  std::uint32_t offset = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // width × height; at most 65535 × 65535, so it never overflows.
  std::uint64_t pixelCount() const { return std::uint64_t{width} * height; }

  bool operator==(const ImageHeader&) const = default;
};

// An entry takes 8 bytes in either file: offset (4), width (2), height (2),
// each little-endian.
inline constexpr std::uint64_t kHeaderEntrySize = 8;

// The last position a 32-bit offset can name.
inline constexpr std::uint64_t kLastOffset = 0xFFFFFFFF;

inline ImageHeader loadHeader(const std::uint8_t* entry) {
  return {loadLe32(entry), loadLe16(entry + 4), loadLe16(entry + 6)};
}

inline void storeHeader(std::uint8_t* entry, const ImageHeader& header) {
  storeLe32(entry, header.offset);
  storeLe16(entry + 4, header.width);
  storeLe16(entry + 6, header.height);
}

}  // namespace zendrel
