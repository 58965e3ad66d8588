// Reading an image file back: its format flag, image count and header table,
// checked against the layout the image file writer gives it.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>

#include "colour/pixel_format.h"
#include "formats/file_report.h"
#include "io/status.h"

namespace zendrel {

// The encoding a format flag names: 1 Rgb565, 0 Rgb555, nothing otherwise.
std::optional<PixelFormat> formatOfFlag(std::uint32_t flag);

// Fills `report`, which must be fresh, with what the image file holds: its
// size, format flag, image count and the header table entries that lie
// wholly inside it, each with the offset a sound file gives it (6 + 8 × N +
// 2 × the pixels of the images before) and how many of its pixel values the
// file holds. Records as problems a file too short for its preamble or its
// table, a format flag other than 1 or 0, and a length other than 6 + 8 × N +
// 2 × P. Damage goes into the report, so a file cut anywhere is still ok;
// IoError when the stream cannot tell its size or yields less than its size
// promised.
Status inspectImageFile(std::istream& image, FileReport& report);

}  // namespace zendrel
