// The image file's layout: a 4-byte format flag (1 for 565, 0 for 555), a
// 2-byte image count N, a header table of N 8-byte entries, and the pixel
// block of 2-byte pixel values, the images one after another in table order.
// Entry k's offset is 6 + 8 × N + 2 × the pixels of the images before it, so
// a file of P pixels is exactly 6 + 8 × N + 2 × P bytes long. All fields are
// little-endian.
#pragma once

#include <cstdint>
#include <optional>

#include "colour/pixel_format.h"
#include "formats/table_layout.h"

namespace zendrel {

inline constexpr TableLayout kImageLayout = {6, 2, "the format flag and image count", "need"};

constexpr std::uint32_t formatFlag(PixelFormat format) {
  return format == PixelFormat::Rgb565 ? 1 : 0;
}

// The encoding a format flag names: 1 Rgb565, 0 Rgb555, nothing otherwise.
constexpr std::optional<PixelFormat> formatOfFlag(std::uint32_t flag) {
  if (flag == 1) return PixelFormat::Rgb565;
  if (flag == 0) return PixelFormat::Rgb555;
  return std::nullopt;
}

}  // namespace zendrel
