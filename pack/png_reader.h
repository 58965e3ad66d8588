// Reading a PNG picture into 8-bit RGBA pixels, every value as the file stores
// it, and for a palette picture its indices and palette as well, so that the
// packer can keep them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "colour/rgb.h"
#include "io/status.h"

namespace zendrel {

// A PNG picture read into memory.
struct PngPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // width × height pixels, row after row, 4 bytes each: red, green, blue and
  // alpha (255 where the file has no alpha and no tRNS chunk).
  std::vector<std::uint8_t> rgba;
  // A palette picture's index of every pixel, width × height bytes row after
  // row (1, 2 and 4-bit indices unpacked to one byte each); its PLTE entries;
  // and its tRNS alphas as stored, which may be fewer than the entries (the
  // others are opaque). All three are empty for any other picture.
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;
};

// The largest picture readPng takes: at most `maxSide` pixels wide and tall,
// and at most `maxPixels` pixels in all (at most 2^60).
struct PngLimits {
  std::uint32_t maxSide = std::uint32_t{1} << 20;
  std::uint64_t maxPixels = std::uint64_t{1} << 29;  // 2 GiB of RGBA
};

// Reads the PNG picture `bytes` into `picture`: every colour type and bit
// depth, interlaced or not. Gamma and colour-profile chunks change nothing; a
// 16-bit value v becomes (v × 255 + 32767) / 65535; a palette index past the
// PLTE entries is opaque black. Returns Damaged with a short detail (libpng's
// own message where libpng found the fault) for anything that is not a whole,
// sound PNG picture, and for image data that runs on more than 64 KiB past
// the last row; TooLarge when the IHDR chunk claims a picture beyond
// `limits`, before anything else is read; NoMemory when its pixels do not fit
// in memory. libpng's warnings are no failure. On any failure `picture` is
// left as it was.
Status readPng(std::span<const std::uint8_t> bytes, PngPicture& picture,
               const PngLimits& limits = {});

// Reads the PNG file at `path` as readPng does. IoError when it cannot be
// opened (missing, unreadable, not a regular file) or read whole; TooLarge
// when it is longer than 2^31 bytes.
Status readPngFile(const std::string& path, PngPicture& picture, const PngLimits& limits = {});

}  // namespace zendrel
