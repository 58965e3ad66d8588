// Filling and handing over blocks of fields.
#include "formats/field_writer.h"

#include <algorithm>
#include <cstring>

#include "formats/little_endian.h"

namespace zendrel {

void FieldWriter::reserve(std::uint64_t bytes) {
  // Once the sink has failed, the reservation is skipped and status_ keeps that first failure.
  if (status_.isOk()) status_ = sink_.reserve(bytes);
}

void FieldWriter::put16(std::uint32_t value) {
  // room may hand over the block first, so the two bytes always land together in one block.
  storeLe16(room(2), value);
  used_ += 2;
}

void FieldWriter::put32(std::uint32_t value) {
  storeLe32(room(4), value);
  used_ += 4;
}

void FieldWriter::putHeader(const ImageHeader& header) {
  storeHeader(room(kHeaderEntrySize), header);
  used_ += kHeaderEntrySize;
}

PixelBytes pixelBytes(const Palette& palette) {
  PixelBytes bytes;
  // Each entry is encoded once here, low byte first, so putPixels copies two ready bytes per
  // index.
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    storeLe16(bytes[index].data(), palette[index]);
  }
  return bytes;
}

void FieldWriter::putPixels(const std::uint8_t* indices, std::size_t count,
                            const PixelBytes& given) {
  const PixelBytes bytes = given;  // a copy of its own, which no store into block_ can change
  while (count > 0) {
    std::uint8_t* to = room(2);
    // take is bounded by the whole pixels left in the block: from an empty 64 KiB block, 100000
    // indices go in passes of 32768, 32768, 32768 and 1696.
    const std::size_t take = std::min(count, (block_.size() - used_) / 2);
    for (std::size_t i = 0; i < take; ++i) std::memcpy(to + 2 * i, bytes[indices[i]].data(), 2);
    used_ += 2 * take;
    indices += take;
    count -= take;
  }
}

void FieldWriter::putBytes(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    std::uint8_t* to = room(1);
    const std::size_t take = std::min(count, block_.size() - used_);
    std::memcpy(to, bytes, take);
    used_ += take;
    bytes += take;
    count -= take;
  }
}

Status FieldWriter::finish() {
  flush();
  return status_;
}

std::uint8_t* FieldWriter::room(std::size_t bytes) {
  if (block_.size() - used_ < bytes) flush();
  return block_.data() + used_;
}

void FieldWriter::flush() {
  // used_ resets even after a failure, so later fields only reuse the block; finish reports the
  // first failure.
  if (status_.isOk() && used_ > 0) status_ = sink_.write(block_.data(), used_);
  used_ = 0;
}

}  // namespace zendrel
