// Reading image pixels as 8-bit RGB, a block at a time.
#include "view/image_lines.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace zendrel {

// Each of the 256 palette entries is turned into a colour once, byte swap included, so each sprite
// pixel costs one lookup.
ImageLines::ImageLines(TableReader& reader, FileKind kind, DisplayReading drawAs)
    : reader_(reader), kind_(kind), drawAs_(drawAs) {
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    palette_[i] = drawAs.colourOf(paletteOf(drawAs.format)[i]);
  }
}

Status ImageLines::read(std::size_t number, const ImageHeader& header, std::uint64_t first,
                        std::size_t count, Rgb* into) {
  if (count == 0) return Status::ok();
  // The first read of an image creates an empty Block with count 0, so the range test below misses
  // and fills it.
  Block& block = blocks_[number];
  if (first < block.first || first + count > block.first + block.count) {
    Status status = fill(block, number, header, first, count);
    if (!status.isOk()) return status;
  }
  const std::uint64_t size = reader_.pixelSize();
  const std::uint8_t* raw = block.bytes.data() + (first - block.first) * size;
  if (kind_ == FileKind::Sprite) {
    for (std::size_t i = 0; i < count; ++i) into[i] = palette_[raw[i]];
  } else {
    for (std::size_t i = 0; i < count; ++i) into[i] = drawAs_.colourOf(loadLe16(raw + 2 * i));
  }
  return Status::ok();
}

Status ImageLines::fill(Block& block, std::size_t number, const ImageHeader& header,
                        std::uint64_t first, std::uint64_t count) {
  const std::uint64_t size = reader_.pixelSize();
  const std::uint64_t present = reader_.presentPixels(header);
  // Reads at least `count` pixels, otherwise as many as fit in kBlockBytes without passing the
  // file's last present pixel; with 2-byte pixels, 100000 present and first 0, that is 32768.
  // Relies on first + count not exceeding present.
  const std::uint64_t ahead = std::max(count, std::min(kBlockBytes / size, present - first));
  block.bytes.resize(ahead * size);
  block.first = first;
  block.count = ahead;
  Status status = reader_.readPixels(number, header, first, ahead, block.bytes.data());
  // A failed read leaves count 0, so the next call fills the block again instead of using its
  // partial bytes.
  if (!status.isOk()) block.count = 0;
  return status;
}

}  // namespace zendrel
