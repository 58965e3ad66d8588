// Writes the fuzzers' seed corpus from the test fixtures: small sprite files that reach each path
// of the conversion. Usage: zendrel_fuzz_seeds <convert-dir> <table-dir>. The table fuzzer's
// seeds are the same files behind a 5-byte file size, plus a few that claim files of many GiB.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/sprite_files.h"

namespace {

using zendrel::testing::appendLe32;
using zendrel::testing::headerTable;
using zendrel::testing::packedSprite;
using zendrel::testing::twoImageSprite;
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
  if (argc != 3) {
    std::cerr << "usage: zendrel_fuzz_seeds <convert-dir> <table-dir>\n";
    return 2;
  }
  return writeAll(argv[1], spriteSeeds()) && writeAll(argv[2], tableSeeds()) ? 0 : 1;
}
