// What both file formats share: a preamble that ends with a 2-byte image
// count, the header table right after it, and each image's pixels at the
// offset its entry gives. A format is told by where its table starts and how
// many bytes a pixel takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/status.h"
#include "formats/image_header.h"

namespace zendrel {

struct TableLayout {
  std::uint64_t tableStart;  // the preamble's size; the image count is its last 2 bytes
  std::uint64_t pixelSize;   // bytes a pixel takes
  const char* preambleName;  // "the image count", in messages
  const char* preambleVerb;  // "needs" or "need", to go with the name

  constexpr std::uint64_t countPosition() const { return tableStart - 2; }
  constexpr std::uint64_t tableEnd(std::uint64_t imageCount) const {
    return tableStart + kHeaderEntrySize * imageCount;
  }
};

// The offsets of images stored one after another right after the header
// table, as an image file always stores them: each image starts where the
// one before it ends.
class PackedOffsets {
 public:
  PackedOffsets(const TableLayout& layout, std::uint64_t imageCount)
      : pixelSize_(layout.pixelSize), next_(layout.tableEnd(imageCount)) {}

  // Where the next image starts; after the last image, the file's length.
  std::uint64_t next() const { return next_; }
  // Moves past an image of `header`'s size.
  void pass(const ImageHeader& header) { next_ += pixelSize_ * header.pixelCount(); }
  // Appends to `headers` the entry of image `k`, of `width` × `height`, at
  // next(), and moves past it. TooLarge, naming `file` ("an image file"), when
  // next() is past the last offset a file can hold.
  Status place(std::size_t k, std::uint16_t width, std::uint16_t height, const char* file,
               std::vector<ImageHeader>& headers);

 private:
  std::uint64_t pixelSize_;
  std::uint64_t next_;
};

}  // namespace zendrel
