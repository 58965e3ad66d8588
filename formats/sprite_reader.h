// Reading a sprite file: a 2-byte image count, a header table of 8-byte
// entries from byte 2, and each image's width × height palette indices at the
// offset its entry gives. All fields are little-endian.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "colour/palette.h"
#include "formats/file_report.h"
#include "formats/image_header.h"
#include "formats/pixel_list.h"
#include "io/status.h"

namespace zendrel {

// Appends the header table's entries to `headers`, in file order, after
// checking against the file's size that the image count, the whole table and
// the index bytes of every image of at least one pixel lie inside the file.
// Damaged (and nothing appended) when any of them does not; an image without
// pixels may have any offset.
Status readHeaderTable(std::istream& sprite, std::vector<ImageHeader>& headers);

// Empty when the index bytes of image `number`, described by `header`, lie
// inside a file of `fileSize` bytes; otherwise a sentence saying which bytes
// it needs and where the file ends.
std::string describeMissingBytes(std::size_t number, const ImageHeader& header,
                                 std::uint64_t fileSize);

// A stream position no image starts at: the stream may stand anywhere.
inline constexpr std::uint64_t kUnknownPosition = ~std::uint64_t{0};

// Reads the index bytes of image `number` in one request and appends their
// pixel values in `format` to `pixels`. `position` is where the caller last
// left the stream (or kUnknownPosition): the stream seeks only when the image
// lies elsewhere, so images stored one after another cost neither a seek nor
// a position query; after a successful read `position` is just past the
// image. Damaged, with nothing appended and `position` unknown, when the read
// comes up short (the file changed since its table was checked).
Status readImage(std::istream& sprite, std::uint64_t& position, std::size_t number,
                 const ImageHeader& header, PixelFormat format, PixelList& pixels);

// Fills `report`, which must be fresh, with what the sprite file holds: its
// size, its image count and the header table entries that lie wholly inside
// it, each with how many of its index bytes the file holds. Damage goes into
// the report, so a file cut anywhere is still ok; IoError when the stream
// cannot tell its size or yields less than its size promised.
Status inspectSpriteFile(std::istream& sprite, FileReport& report);

}  // namespace zendrel
