// The conversion: read and check the header table, plan the image file, read
// every image into one pixel list, write the image file.
#include "app/convert.h"

#include <string>
#include <vector>

#include "base/allocation.h"
#include "base/huge_pages.h"
#include "base/wording.h"
#include "formats/image_writer.h"
#include "formats/sprite_reader.h"
#include "io/progress.h"

namespace zendrel {
namespace {

// The pixel list for `pixelCount` pixels, with its memory reserved at once.
Status reservePixels(PixelList& pixels, std::uint64_t pixelCount) {
  Status status = reserveRoom(pixels, pixelCount,
                              [&] { return "its " + counted(pixelCount, "pixel", "pixels"); });
  if (status.isOk()) {
    adviseHugePages(pixels.data(), pixels.capacity() * sizeof(PixelList::value_type));
  }
  return status;
}

Status readImages(SpriteReader& sprite, const std::vector<ImageHeader>& spriteHeaders,
                  PixelFormat format, PixelList& pixels, Progress* progress) {
  Status status;
  for (std::size_t k = 0; status.isOk() && k < spriteHeaders.size(); ++k) {
    status = readImage(sprite, k, spriteHeaders[k], format, pixels);
    progress->update(pixels.size());
  }
  return status;
}

}  // namespace

Status convertSprite(std::istream& sprite, ByteSink& image, PixelFormat format,
                     const ConversionNames& names, std::ostream* terminal) {
  SpriteReader reader(sprite);
  std::vector<ImageHeader> spriteHeaders;
  Status status = readHeaderTable(reader, spriteHeaders);
  std::vector<ImageHeader> headers;
  std::uint64_t pixelCount = 0;
  if (status.isOk()) {
    status = planImageHeaders(spriteHeaders, headers, pixelCount);
    status.about(names.image, "image file", "write");
  }
  PixelList pixels;
  if (status.isOk()) status = reservePixels(pixels, pixelCount);
  Progress progress(terminal, "converting " + names.sprite, pixelCount);
  if (status.isOk()) status = readImages(reader, spriteHeaders, format, pixels, &progress);
  status.about(names.sprite, "sprite file", "read");
  if (status.isOk()) status = writeImageFile(image, headers, pixels, format);
  status.about(names.image, "image file", "write");
  return status;
}

}  // namespace zendrel
