// Laying out and writing an image file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/status.h"
#include "colour/pixel_format.h"
#include "formats/image_header.h"
#include "formats/sprite_writer.h"
#include "io/byte_sink.h"

namespace zendrel {

// Builds the image file's header list from a sprite file's: the same widths
// and heights, each image at the offset the image file's layout gives it
// (6 + 8 × N + 2 × the pixels of the images before). Sets `pixelCount` to
// the pixels of all images. TooLarge, with `headers` empty, when an image
// would start past byte 4,294,967,295, the last a 32-bit offset can name.
Status planImageHeaders(const std::vector<ImageHeader>& spriteHeaders,
                        std::vector<ImageHeader>& headers, std::uint64_t& pixelCount);

// Writes the whole image file to `image` in one pass: the format flag of
// `format`, the image count, the header list as it stands, then the pixels of
// every image, image after image, from their palette indices in `indices`:
// each index becomes its pixel value in `format` on the way, a block at a
// time, with no list of pixel values in memory. Returns the first failure of
// `image`, after which nothing more is written.
Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      std::span<const std::uint8_t> indices, PixelFormat format);

// The same for images held one by one.
Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      const std::vector<IndexedImage>& images, PixelFormat format);

}  // namespace zendrel
