// The conversion: read and check the header table, plan the image file, read
// every image into one pixel list, write the image file.
#include "app/convert.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/image_writer.h"
#include "formats/sprite_reader.h"
#include "io/huge_pages.h"

namespace zendrel {
namespace {

Status readImages(std::istream& sprite, const std::vector<ImageHeader>& spriteHeaders,
                  PixelFormat format, PixelList& pixels) {
  std::uint64_t position = kUnknownPosition;
  for (std::size_t k = 0; k < spriteHeaders.size(); ++k) {
    Status status = readImage(sprite, position, k, spriteHeaders[k], format, pixels);
    if (!status.isOk()) return status;
  }
  return Status::ok();
}

}  // namespace

Status convertSprite(std::istream& sprite, std::ostream& image, PixelFormat format) {
  std::uint64_t pixelCount = 0;
  try {
    std::vector<ImageHeader> spriteHeaders;
    Status status = readHeaderTable(sprite, spriteHeaders);
    if (!status.isOk()) return status;
    std::vector<ImageHeader> headers;
    status = planImageHeaders(spriteHeaders, headers, pixelCount);
    if (!status.isOk()) return status;
    PixelList pixels;
    pixels.reserve(pixelCount);
    adviseHugePages(pixels.data(), pixels.capacity() * sizeof(PixelList::value_type));
    status = readImages(sprite, spriteHeaders, format, pixels);
    if (!status.isOk()) return status;
    writeImageFile(image, headers, pixels, format);
    return Status::ok();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return Status::noMemory("its " + std::to_string(pixelCount) + " pixels need " +
                          std::to_string(pixelCount * sizeof(PixelList::value_type)) +
                          " bytes of memory, more than could be had");
}

}  // namespace zendrel
