// Drawing a contact sheet: every image of a file on a checkerboard, written
// as a PNG picture (or handed to other SheetRows) one row at a time.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "colour/rgb.h"
#include "formats/table_reader.h"
#include "io/byte_sink.h"
#include "io/progress.h"
#include "view/display_reading.h"
#include "view/file_report.h"
#include "view/sheet_layout.h"
#include "view/sheet_rows.h"

namespace zendrel {

// The background and the mark of damage use levels that no 5- or 6-bit
// channel widens to, so they never pass for an image's own pixels.
inline constexpr Rgb kCheckLight = {153, 153, 153};
inline constexpr Rgb kCheckDark = {102, 102, 102};
inline constexpr Rgb kDamageMark = {240, 0, 0};
inline constexpr Rgb kLabelColour = {254, 254, 2};  // the images' numbers, with --labels
inline constexpr std::uint64_t kCheckSize = 8;      // sides of the checkerboard's squares
inline constexpr std::uint64_t kMarkWidth = 2;      // of the frame around a damaged image

// Draws the images of `report`, read through `reader`, where `layout` (made
// with the same `scale`, and within kSheetLimit) places them, and writes the
// sheet as an 8-bit RGB PNG to `png`. Each image is drawn row by row, its
// first `width` pixels its top row, each pixel `scale` × `scale`, in the
// colours a display that reads as `drawAs` shows (see ImageLines).
// Pixels the file lacks show the background, and each image that is not
// sound gets a frame of kDamageMark in the gap around it. A layout with
// labels gets each image's number above it, in kLabelColour. Memory grows with
// the sheet's width, not its height. IoError when the file yields less than
// `report` promised (it changed meanwhile); the first failure of `png`, or of
// making the picture, otherwise.
// Tells `progress`, when given, how many of the sheet's rows are done.
Status drawContactSheet(TableReader& reader, const FileReport& report, const SheetLayout& layout,
                        DisplayReading drawAs, std::uint64_t scale, ByteSink& png,
                        Progress* progress = nullptr);

// The same sheet, its rows handed to `rows` instead of written as a PNG: the
// first failure of `rows`, or IoError as above.
Status drawContactSheet(TableReader& reader, const FileReport& report, const SheetLayout& layout,
                        DisplayReading drawAs, std::uint64_t scale, SheetRows& rows,
                        Progress* progress = nullptr);

}  // namespace zendrel
