// Laying out and writing an image file.
#include "formats/image_writer.h"

#include <string>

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
    if (offsets.next() > kLastOffset) {
      headers.clear();
      return Status::tooLarge(
          "image " + std::to_string(k) + " would start at byte " + std::to_string(offsets.next()) +
          ", past the last offset an image file can hold (" + std::to_string(kLastOffset) + ")");
    }
    headers.push_back({static_cast<std::uint32_t>(offsets.next()), sprite.width, sprite.height});
    offsets.pass(sprite);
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

}  // namespace zendrel
