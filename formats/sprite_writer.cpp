// Laying out and writing a sprite file.
#include "formats/sprite_writer.h"

#include <string>

#include "base/wording.h"
#include "formats/field_writer.h"
#include "formats/sprite_format.h"

namespace zendrel {

Status planSpriteHeaders(const std::vector<IndexedImage>& images,
                         std::vector<ImageHeader>& headers) {
  // Cleared first, so every TooLarge return leaves `headers` empty.
  headers.clear();
  if (images.size() > kMaxImageCount) {
    return Status::tooLarge(counted(images.size(), "image", "images") + ", more than the " +
                            std::to_string(kMaxImageCount) + " a sprite file can hold");
  }
  // The sprite layout puts the table at byte 2 with one byte a pixel, so the first image starts at
  // 2 + 8 × count.
  PackedOffsets offsets(kSpriteLayout, images.size());
  for (std::size_t k = 0; k < images.size(); ++k) {
    Status placed = offsets.place(k, images[k].width, images[k].height, "a sprite file", headers);
    if (!placed.isOk()) {
      // Drops the entries already placed, so a refused plan leaves `headers` empty.
      headers.clear();
      return placed;
    }
  }
  return Status::ok();
}

Status writeSpriteFile(ByteSink& sprite, const std::vector<ImageHeader>& headers,
                       const std::vector<IndexedImage>& images) {
  std::uint64_t pixels = 0;
  for (const IndexedImage& image : images) pixels += image.indices.size();
  FieldWriter out(sprite);
  // Reserves the file's full size up front: the table's end plus one byte per index held, counted
  // from the images rather than from the headers.
  out.reserve(kSpriteLayout.tableEnd(headers.size()) + kSpriteLayout.pixelSize * pixels);
  out.put16(static_cast<std::uint32_t>(headers.size()));
  for (const ImageHeader& header : headers) out.putHeader(header);
  for (const IndexedImage& image : images) out.putBytes(image.indices.data(), image.indices.size());
  return out.finish();
}

}  // namespace zendrel
