// The conversion: read and check the header table, plan the image file, read
// every image's index bytes into one block, write the image file, each index
// becoming its pixel value on the way.
#include "app/convert.h"

#include <memory>
#include <span>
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

// The index bytes of all `pixelCount` pixels, a byte each: half of what their
// pixel values would take.
Status allocateIndices(std::unique_ptr<std::uint8_t[]>& indices, std::uint64_t pixelCount) {
  Status status = allocateBytes(indices, pixelCount,
                                [&] { return "its " + counted(pixelCount, "pixel", "pixels"); });
  if (status.isOk()) adviseHugePages(indices.get(), pixelCount);
  return status;
}

// Reads every image's index bytes into `indices`, one after another, some
// 4 MiB at a time between updates of the progress.
Status readImages(SpriteReader& sprite, const std::vector<ImageHeader>& spriteHeaders,
                  std::uint8_t* indices, Progress* progress) {
  constexpr std::uint64_t kStep = std::uint64_t{4} << 20;
  Status status;
  std::uint64_t done = 0;
  std::size_t first = 0;
  std::uint64_t pending = 0;
  for (std::size_t k = 0; status.isOk() && k < spriteHeaders.size(); ++k) {
    pending += spriteHeaders[k].pixelCount();
    if (pending < kStep && k + 1 < spriteHeaders.size()) continue;
    status = sprite.readImages(first, k + 1, indices + done);
    done += pending;
    progress->update(done);
    first = k + 1;
    pending = 0;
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
  std::unique_ptr<std::uint8_t[]> indices;
  if (status.isOk()) status = allocateIndices(indices, pixelCount);
  Progress progress(terminal, "converting " + names.sprite, pixelCount);
  if (status.isOk()) status = readImages(reader, spriteHeaders, indices.get(), &progress);
  status.about(names.sprite, "sprite file", "read");
  if (status.isOk()) {
    status = writeImageFile(image, headers,
                            std::span<const std::uint8_t>(indices.get(), pixelCount), format);
  }
  status.about(names.image, "image file", "write");
  return status;
}

}  // namespace zendrel
