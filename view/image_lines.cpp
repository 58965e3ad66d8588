// Reading image pixels as 8-bit RGB.
#include "view/image_lines.h"

#include "formats/file_bytes.h"
#include "formats/little_endian.h"

namespace zendrel {

ImageLines::ImageLines(std::istream& file, FileKind kind, PixelFormat drawAs)
    : file_(file), kind_(kind), drawAs_(drawAs) {
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    palette_[i] = toRgb(paletteOf(drawAs)[i], drawAs);
  }
}

bool ImageLines::read(const ImageHeader& header, std::uint64_t first, std::size_t count,
                      Rgb* into) {
  const std::uint64_t pixelSize = kind_ == FileKind::Sprite ? 1 : 2;
  raw_.resize(count * pixelSize);
  file_.seekg(static_cast<std::streamoff>(header.offset + first * pixelSize));
  if (!readExactly(file_, raw_.data(), raw_.size())) return false;
  if (kind_ == FileKind::Sprite) {
    for (std::size_t i = 0; i < count; ++i) into[i] = palette_[raw_[i]];
  } else {
    for (std::size_t i = 0; i < count; ++i) into[i] = toRgb(loadLe16(&raw_[2 * i]), drawAs_);
  }
  return true;
}

}  // namespace zendrel
