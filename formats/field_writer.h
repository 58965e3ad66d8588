// Writing a file's little-endian fields through a byte sink, in blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/status.h"
#include "colour/palette.h"
#include "formats/image_header.h"
#include "io/byte_sink.h"

namespace zendrel {

// The two bytes of each palette entry's pixel value, low byte first.
using PixelBytes = std::array<std::array<std::uint8_t, 2>, 256>;
PixelBytes pixelBytes(const Palette& palette);

// Collects fields in a 64 KiB block and hands the sink whole blocks, so that
// writing costs neither a call per field nor a copy of the file in memory.
// After the sink's first failure nothing more is handed to it.
class FieldWriter {
 public:
  explicit FieldWriter(ByteSink& sink) : sink_(sink) {}
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;

  // Before the first field: the file will be `bytes` long (ByteSink::reserve).
  void reserve(std::uint64_t bytes);
  void put16(std::uint32_t value);
  void put32(std::uint32_t value);
  void putHeader(const ImageHeader& header);
  // The pixel value of each index, as `given` gives it, in one tight pass
  // per block.
  void putPixels(const std::uint8_t* indices, std::size_t count, const PixelBytes& given);
  void putBytes(const std::uint8_t* bytes, std::size_t count);

  // Hands over the rest of the block; the sink's first failure, or ok.
  Status finish();

 private:
  // Room for `bytes` more in the block, handing it over first if needed.
  std::uint8_t* room(std::size_t bytes);
  void flush();

  ByteSink& sink_;
  Status status_;
  std::array<std::uint8_t, std::size_t{64} * 1024> block_;
  std::size_t used_ = 0;
};

}  // namespace zendrel
