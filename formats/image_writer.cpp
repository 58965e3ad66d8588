// Laying out and writing an image file.
#include "formats/image_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "formats/little_endian.h"

namespace zendrel {
namespace {

// Collects little-endian fields in a block of bytes and hands the stream
// whole blocks, so that writing costs neither a stream call per field nor a
// copy of the file in memory.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) {}
  ~BlockWriter() { flush(); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void put16(std::uint32_t v) {
    room(2);
    storeLe16(block_.data() + used_, v);
    used_ += 2;
  }
  void put32(std::uint32_t v) {
    room(4);
    storeLe32(block_.data() + used_, v);
    used_ += 4;
  }
  // Each pixel as two bytes, in one tight pass per block.
  void putPixels(const PixelList::value_type* values, std::size_t count) {
    while (count > 0) {
      room(2);
      const std::size_t take = std::min(count, (block_.size() - used_) / 2);
      std::uint8_t* to = block_.data() + used_;
      for (std::size_t i = 0; i < take; ++i) storeLe16(to + 2 * i, values[i]);
      used_ += 2 * take;
      values += take;
      count -= take;
    }
  }

 private:
  void room(std::size_t bytes) {
    if (block_.size() - used_ < bytes) flush();
  }
  void flush() {
    out_.write(reinterpret_cast<const char*>(block_.data()), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  std::ostream& out_;
  std::array<std::uint8_t, std::size_t{64} * 1024> block_;
  std::size_t used_ = 0;
};

}  // namespace

Status planImageHeaders(const std::vector<ImageHeader>& spriteHeaders,
                        std::vector<ImageHeader>& headers, std::uint64_t& pixelCount) {
  constexpr std::uint64_t kLastOffset = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t start = pixelBlockStart(spriteHeaders.size());
  headers.clear();
  headers.reserve(spriteHeaders.size());
  pixelCount = 0;
  for (std::size_t k = 0; k < spriteHeaders.size(); ++k) {
    const ImageHeader& sprite = spriteHeaders[k];
    const std::uint64_t relative = 2 * pixelCount;
    if (start + relative > kLastOffset) {
      headers.clear();
      return Status::tooLarge("image " + std::to_string(k) + " would start at byte " +
                              std::to_string(start + relative) +
                              ", past the last offset an image file can hold (" +
                              std::to_string(kLastOffset) + ")");
    }
    headers.push_back({static_cast<std::uint32_t>(relative), sprite.width, sprite.height});
    pixelCount += sprite.pixelCount();
  }
  return Status::ok();
}

void writeImageFile(std::ostream& image, const std::vector<ImageHeader>& headers,
                    const PixelList& pixels, PixelFormat format) {
  BlockWriter out(image);
  out.put32(format == PixelFormat::Rgb565 ? 1 : 0);
  out.put16(static_cast<std::uint32_t>(headers.size()));
  const auto start = static_cast<std::uint32_t>(pixelBlockStart(headers.size()));
  for (const ImageHeader& header : headers) {
    out.put32(header.offset + start);
    out.put16(header.width);
    out.put16(header.height);
  }
  out.putPixels(pixels.data(), pixels.size());
}

}  // namespace zendrel
