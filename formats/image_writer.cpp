// Laying out and writing an image file.
#include "formats/image_writer.h"

#include <algorithm>
#include <array>

#include "colour/palette.h"
#include "formats/field_writer.h"
#include "formats/image_format.h"

namespace zendrel {

Status planImageHeaders(const std::vector<ImageHeader>& spriteHeaders,
                        std::vector<ImageHeader>& headers, std::uint64_t& pixelCount) {
  PackedOffsets offsets(kImageLayout, spriteHeaders.size());
  headers.clear();
  headers.reserve(spriteHeaders.size());
  pixelCount = 0;
  for (std::size_t k = 0; k < spriteHeaders.size(); ++k) {
    const ImageHeader& sprite = spriteHeaders[k];
    Status placed = offsets.place(k, sprite.width, sprite.height, "an image file", headers);
    if (!placed.isOk()) {
      headers.clear();
      return placed;
    }
    pixelCount += sprite.pixelCount();
  }
  return Status::ok();
}

Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      const PixelList& pixels, PixelFormat format) {
  FieldWriter out(image);
  out.put32(formatFlag(format));
  out.put16(static_cast<std::uint32_t>(headers.size()));
  for (const ImageHeader& header : headers) out.putHeader(header);
  out.put16s(pixels.data(), pixels.size());
  return out.finish();
}

Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      const std::vector<IndexedImage>& images, PixelFormat format) {
  FieldWriter out(image);
  out.put32(formatFlag(format));
  out.put16(static_cast<std::uint32_t>(headers.size()));
  for (const ImageHeader& header : headers) out.putHeader(header);
  const Palette& palette = paletteOf(format);
  std::array<std::uint16_t, 4096> block;
  for (const IndexedImage& image : images) {
    for (std::size_t done = 0; done < image.indices.size(); done += block.size()) {
      const std::size_t take = std::min(block.size(), image.indices.size() - done);
      for (std::size_t i = 0; i < take; ++i) {
        block[i] = static_cast<std::uint16_t>(palette[image.indices[done + i]]);
      }
      out.put16s(block.data(), take);
    }
  }
  return out.finish();
}

}  // namespace zendrel
