// One image's entry in the header table of a sprite file or an image file.
#pragma once

#include <cstdint>

namespace zendrel {

// Stored as 8 little-endian bytes: offset (4), width (2), height (2). The
// offset is where the image's first index byte (sprite file) or first pixel
// value (image file) lies, counted from the start of the file; in memory,
// before an image file is written, it is relative to the pixel block.
struct ImageHeader {
  std::uint32_t offset = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // width × height; at most 65535 × 65535, so it never overflows.
  std::uint64_t pixelCount() const { return std::uint64_t{width} * height; }

  bool operator==(const ImageHeader&) const = default;
};

// Bytes one header table entry takes in either file.
inline constexpr std::uint64_t kHeaderEntrySize = 8;

}  // namespace zendrel
