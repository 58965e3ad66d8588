// Writes the fuzzers' seed corpus from the test fixtures: small sprite files that reach each path
// of the conversion, and small PNG pictures of each colour type. Usage:
// zendrel_fuzz_seeds <convert-dir> <table-dir> <png-dir>. The table fuzzer's seeds are the same
// sprite files behind a 5-byte file size, plus a few that claim files of many GiB.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/png_files.h"
#include "tests/support/sprite_files.h"

namespace {

using zendrel::testing::appendLe32;
using zendrel::testing::headerTable;
using zendrel::testing::ihdrData;
using zendrel::testing::packedSprite;
using zendrel::testing::pngChunk;
using zendrel::testing::pngPicture;
using zendrel::testing::pngSignature;
using zendrel::testing::PngToWrite;
using zendrel::testing::samplesPerPixel;
using zendrel::testing::twoImageSprite;
using zendrel::testing::writePng;
using zendrel::testing::zlibStream;
using Seeds = std::vector<std::pair<std::string, std::string>>;

Seeds spriteSeeds() {
  std::string allIndices;
  for (int i = 0; i < 256; ++i) allIndices += static_cast<char>(i);
  const std::string twoImages = twoImageSprite();
  return {
      {"twelve_bytes", headerTable({{10, 2, 1}}) + std::string("\x00\xFF", 2)},
      {"two_images", twoImages},
      {"truncated", twoImages.substr(0, twoImages.size() - 1)},
      {"empty_table", std::string("\0\0", 2)},
      {"zero_pixel_images",
       headerTable({{0xFFFFFFFF, 0, 9}, {0x80000000, 9, 0}, {26, 1, 1}}) + "\x0B"},
      // Image 0 lies in the table itself, images 1 and 2 share their bytes, image 3 lies before.
      {"overlapping",
       headerTable({{0, 2, 1}, {35, 2, 1}, {35, 2, 1}, {34, 1, 1}}) + "\x0B\x0C\x0D"},
      {"every_index", packedSprite({{16, 16, allIndices}})},
  };
}

// A table fuzzer input: the file's size, 5 bytes little-endian, then its first bytes.
std::string claimedSize(std::uint64_t size, const std::string& bytes) {
  std::string input;
  appendLe32(input, static_cast<std::uint32_t>(size));
  input += static_cast<char>(size >> 32);
  return input + bytes;
}

Seeds tableSeeds() {
  Seeds seeds;
  for (const auto& [name, bytes] : spriteSeeds()) seeds.push_back({name, claimedSize(0, bytes)});
  // The largest image at the largest offset ends at byte 8,589,803,519.
  seeds.push_back(
      {"largest_image", claimedSize(8589803520, headerTable({{0xFFFFFFFF, 65535, 65535}}))});
  // The third image starts at byte 4,294,967,294 of the image file, then at one past the limit.
  for (std::uint16_t width : {32752, 32753}) {
    seeds.push_back({"offset_limit_" + std::to_string(width),
                     claimedSize(std::uint64_t{1} << 32,
                                 headerTable({{0, 65535, 32768}, {0, width, 1}, {0, 0, 0}}))});
  }
  return seeds;
}

// `png` with samples that count up, wrapping at its bit depth.
PngToWrite counting(PngToWrite png) {
  const std::size_t count = std::size_t{png.width} * png.height *
                            static_cast<std::size_t>(samplesPerPixel(png.colourType));
  for (std::size_t i = 0; i < count; ++i) {
    png.samples.push_back(static_cast<std::uint16_t>(i * 37 % (std::size_t{1} << png.bitDepth)));
  }
  return png;
}

// Small pictures of every colour type, interlaced or not, with tRNS, gamma and profile chunks,
// and a header that claims more pixels than the fuzzer's limits.
Seeds pngSeeds() {
  PngToWrite palette2 = counting(pngPicture(5, 3, PNG_COLOR_TYPE_PALETTE, 2));
  palette2.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  palette2.paletteAlpha = {0, 128};
  palette2.interlaced = true;
  PngToWrite palette8 = counting(pngPicture(8, 8, PNG_COLOR_TYPE_PALETTE));
  palette8.palette.assign(16, {9, 99, 199});
  PngToWrite grey16 = counting(pngPicture(7, 2, PNG_COLOR_TYPE_GRAY, 16));
  grey16.transparent = png_color_16{0, 0, 0, 0, 37};
  PngToWrite rgb16 = counting(pngPicture(4, 4, PNG_COLOR_TYPE_RGB, 16));
  rgb16.linearGamma = true;
  PngToWrite rgba8 = counting(pngPicture(9, 9, PNG_COLOR_TYPE_RGB_ALPHA));
  rgba8.interlaced = true;
  rgba8.srgb = true;
  PngToWrite rgb8 = counting(pngPicture(3, 2, PNG_COLOR_TYPE_RGB));
  rgb8.transparent = png_color_16{0, 0, 37, 74, 0};
  rgb8.afterHeader = pngChunk("iCCP", std::string("profile\0\0", 9) + zlibStream("profile"));
  const std::string claim = pngChunk("IHDR", ihdrData(5000, 5000, 8, PNG_COLOR_TYPE_GRAY));
  return {
      {"palette2_interlaced", writePng(palette2)},
      {"palette8", writePng(palette8)},
      {"grey1", writePng(counting(pngPicture(9, 2, PNG_COLOR_TYPE_GRAY, 1)))},
      {"grey16_trns", writePng(grey16)},
      {"grey_alpha8", writePng(counting(pngPicture(3, 3, PNG_COLOR_TYPE_GRAY_ALPHA)))},
      {"rgb16_gamma", writePng(rgb16)},
      {"rgba8_interlaced_srgb", writePng(rgba8)},
      {"rgb8_trns_iccp", writePng(rgb8)},
      {"huge_claim", pngSignature() + claim + pngChunk("IEND", "")},
      {"chunk_before_header",
       pngSignature() + pngChunk("tEXt", "a") + claim + pngChunk("IEND", "")},
  };
}

// Image files for the firmware reader's fuzzer: sound ones, and one cut short.
Seeds imageSeeds() {
  using zendrel::testing::bytesOf;
  Seeds seeds = {{"two_images_565", zendrel::testing::twoImageFile565()},
                 {"two_images_555", zendrel::testing::twoImageFile555()},
                 {"four_images", zendrel::testing::fourImageFile565()},
                 {"no_images", bytesOf({1, 0, 0, 0, 0, 0})}};
  seeds.push_back({"cut", seeds[2].second.substr(0, 40)});
  return seeds;
}

bool writeAll(const std::filesystem::path& dir, const Seeds& seeds) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "Could not write seed file: " << (dir / name).string() << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: zendrel_fuzz_seeds <convert-dir> <table-dir> <png-dir> <image-dir>\n";
    return 2;
  }
  const bool written = writeAll(argv[1], spriteSeeds()) && writeAll(argv[2], tableSeeds()) &&
                       writeAll(argv[3], pngSeeds()) && writeAll(argv[4], imageSeeds());
  return written ? 0 : 1;
}
