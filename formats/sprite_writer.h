// Laying out and writing a sprite file: the image count, the header table,
// then every image's index bytes in table order, one right after another.
#pragma once

#include <cstdint>
#include <vector>

#include "base/status.h"
#include "formats/image_header.h"
#include "io/byte_sink.h"

namespace zendrel {

// One image to store: its size and its width × height palette indices, row
// after row.
struct IndexedImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> indices;
};

// The most images a sprite file can hold: its count is 16 bits wide.
inline constexpr std::uint64_t kMaxImageCount = 65535;

// Builds the header table of a sprite file that stores `images` one after
// another right after the table. TooLarge, with `headers` empty, for more
// than 65535 images or an image that would start past byte 4,294,967,295,
// the last a 32-bit offset can name.
Status planSpriteHeaders(const std::vector<IndexedImage>& images,
                         std::vector<ImageHeader>& headers);

// Writes the whole sprite file to `sprite` in one pass: the count, the
// header list as it stands and every image's indices. Returns the first
// failure of `sprite`, after which nothing more is written.
Status writeSpriteFile(ByteSink& sprite, const std::vector<ImageHeader>& headers,
                       const std::vector<IndexedImage>& images);

}  // namespace zendrel
