// Reading image pixels as 8-bit RGB.
#include "view/image_lines.h"

#include "formats/little_endian.h"

namespace zendrel {

ImageLines::ImageLines(TableReader& reader, FileKind kind, PixelFormat drawAs)
    : reader_(reader), kind_(kind), drawAs_(drawAs) {
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    palette_[i] = toRgb(paletteOf(drawAs)[i], drawAs);
  }
}

Status ImageLines::read(std::size_t number, const ImageHeader& header, std::uint64_t first,
                        std::size_t count, Rgb* into) {
  raw_.resize(count * reader_.pixelSize());
  Status status = reader_.readPixels(number, header, first, count, raw_.data());
  if (!status.isOk()) return status;
  if (kind_ == FileKind::Sprite) {
    for (std::size_t i = 0; i < count; ++i) into[i] = palette_[raw_[i]];
  } else {
    for (std::size_t i = 0; i < count; ++i) into[i] = toRgb(loadLe16(&raw_[2 * i]), drawAs_);
  }
  return Status::ok();
}

}  // namespace zendrel
