// Fuzzes the PNG reader: any bytes give a picture of exactly width × height
// RGBA pixels within the limits, whose size is the one its IHDR chunk states,
// or a refusal with a reason that leaves the picture alone. Each input is read
// twice: as it is, and with every chunk's CRC made right, so that changes
// inside chunks reach libpng's decoding instead of its CRC check.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "fuzz/checks.h"
#include "png/png_reader.h"

namespace {

using zendrel::PngPicture;
using zendrel::Status;
using zendrel::fuzzing::require;

// Small enough that every picture is quick to read and far from libFuzzer's
// memory limit.
constexpr zendrel::PngLimits kLimits{.maxSide = 4096, .maxPixels = std::uint64_t{1} << 20};

// The big-endian 32-bit field at `at`.
std::uint32_t be32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
         at[3];
}

// `bytes` with the CRC of every whole chunk after the signature recomputed.
std::vector<std::uint8_t> withRightCrcs(std::vector<std::uint8_t> bytes) {
  std::size_t at = 8;
  while (bytes.size() >= at + 12 && bytes.size() - at - 12 >= be32(&bytes[at])) {
    const std::uint32_t length = be32(&bytes[at]);
    const auto crc = static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], length + 4));
    for (int i = 0; i < 4; ++i) {
      bytes[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at += std::size_t{length} + 12;
  }
  return bytes;
}

// A palette picture's pixels are its entries at its indices; any other has
// no indices and no palette.
void checkPalette(const PngPicture& picture, bool indexed) {
  if (!indexed) {
    require(picture.indices.empty() && picture.palette.empty() && picture.paletteAlpha.empty());
    return;
  }
  require(picture.indices.size() * 4 == picture.rgba.size());
  require(picture.palette.size() <= 256 && picture.paletteAlpha.size() <= picture.palette.size());
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    const std::size_t k = picture.indices[i];
    const zendrel::Rgb entry = k < picture.palette.size() ? picture.palette[k] : zendrel::Rgb{};
    const std::uint8_t alpha = k < picture.paletteAlpha.size() ? picture.paletteAlpha[k] : 255;
    const std::uint8_t expected[4] = {entry.red, entry.green, entry.blue, alpha};
    require(std::memcmp(&picture.rgba[4 * i], expected, 4) == 0);
  }
}

// A picture read: the IHDR chunk's size, within the limits, W × H × 4 bytes.
void checkPicture(const PngPicture& picture, const std::vector<std::uint8_t>& bytes) {
  require(bytes.size() >= 26);
  require(picture.width == be32(&bytes[16]) && picture.height == be32(&bytes[20]));
  require(picture.width >= 1 && picture.width <= kLimits.maxSide);
  require(picture.height >= 1 && picture.height <= kLimits.maxSide);
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  require(pixels <= kLimits.maxPixels && picture.rgba.size() == pixels * 4);
  checkPalette(picture, bytes[25] == 3);
}

// A refusal: a reason, the picture untouched, and TooLarge only for a
// header that claims more than the limits.
void checkRefusal(const Status& status, const PngPicture& picture,
                  const std::vector<std::uint8_t>& bytes) {
  require(!status.detail().empty() && picture.width == 7 && picture.rgba.empty());
  if (status.code() != Status::Code::TooLarge) {
    require(status.code() == Status::Code::Damaged);
    return;
  }
  require(bytes.size() >= 24);
  const std::uint64_t width = be32(&bytes[16]);
  const std::uint64_t height = be32(&bytes[20]);
  require(width > kLimits.maxSide || height > kLimits.maxSide ||
          width * height > kLimits.maxPixels);
}

void readAndCheck(const std::vector<std::uint8_t>& bytes) {
  PngPicture picture;
  picture.width = 7;  // stays unless a picture is read
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  const Status status = zendrel::readPng(in, picture, kLimits);
  if (status.isOk()) {
    checkPicture(picture, bytes);
  } else {
    checkRefusal(status, picture, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  const std::vector<std::uint8_t> bytes(input, input + size);
  readAndCheck(bytes);
  readAndCheck(withRightCrcs(bytes));
  return 0;
}
