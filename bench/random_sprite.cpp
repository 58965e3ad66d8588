// Writing sprite files of random palette indices.
#include "bench/random_sprite.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formats/field_writer.h"
#include "formats/image_header.h"
#include "io/byte_sink.h"

namespace zendrel {
namespace {

constexpr std::uint64_t kSeed = 20260101;

std::uint64_t offsetOf(std::uint64_t image, std::uint64_t count, std::uint64_t pixels) {
  return 2 + kHeaderEntrySize * count + image * pixels;
}

// The header table of `count` images of `width` × `height` index bytes each,
// packed right after the table.
std::string packedTable(std::uint16_t count, std::uint16_t width, std::uint16_t height) {
  MemorySink table;
  FieldWriter out(table);
  out.put16(count);
  const std::uint64_t pixels = std::uint64_t{width} * height;
  for (std::uint64_t k = 0; k < count; ++k) {
    out.putHeader({static_cast<std::uint32_t>(offsetOf(k, count, pixels)), width, height});
  }
  static_cast<void>(out.finish());  // memory takes every byte
  return table.bytes();
}

// Writes `count` random bytes, a block at a time.
void writeRandomBytes(std::ostream& out, std::uint64_t count) {
  std::mt19937_64 random(kSeed);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same files every run
  std::vector<std::uint64_t> block(std::size_t{8} * 1024);
  for (std::uint64_t written = 0; written < count;) {
    std::generate(block.begin(), block.end(), std::ref(random));
    const std::uint64_t take =
        std::min<std::uint64_t>(count - written, block.size() * sizeof(block[0]));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(take));
    written += take;
  }
}

}  // namespace

bool fitsInSpriteFile(std::uint16_t count, std::uint16_t width, std::uint16_t height) {
  return count == 0 || offsetOf(count - 1, count, std::uint64_t{width} * height) <=
                           std::numeric_limits<std::uint32_t>::max();
}

void writeRandomSprite(std::ostream& out, std::uint16_t count, std::uint16_t width,
                       std::uint16_t height) {
  out << packedTable(count, width, height);
  writeRandomBytes(out, std::uint64_t{count} * width * height);
}

}  // namespace zendrel
