// Writing an image file: a 4-byte format flag (1 for 565, 0 for 555), a
// 2-byte image count N, a header table of N 8-byte entries whose offsets are
// absolute, and the pixel block of 2-byte pixel values, all little-endian. A
// file of P pixels is 6 + 8 × N + 2 × P bytes long.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "colour/palette.h"
#include "formats/image_header.h"
#include "formats/pixel_list.h"
#include "io/status.h"

namespace zendrel {

// Where the pixel block begins in an image file of `imageCount` images.
constexpr std::uint64_t pixelBlockStart(std::uint64_t imageCount) { return 6 + 8 * imageCount; }

// Builds the image file's header list from a sprite file's: the same widths
// and heights, with offsets relative to the pixel block (2 bytes per pixel of
// the images before). Sets `pixelCount` to the pixels of all images.
// TooLarge when an image would start past byte 4,294,967,295 of the image
// file, the last position a 32-bit offset can hold.
Status planImageHeaders(const std::vector<ImageHeader>& spriteHeaders,
                        std::vector<ImageHeader>& headers, std::uint64_t& pixelCount);

// Writes the whole image file to `image` in one pass: the header list's
// offsets plus 6 + 8 × N, then every pixel of the pixel list. Looks
// at no stream state; the caller checks the stream afterwards.
void writeImageFile(std::ostream& image, const std::vector<ImageHeader>& headers,
                    const PixelList& pixels, PixelFormat format);

}  // namespace zendrel
