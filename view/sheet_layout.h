// Where each image stands on a contact sheet: images left to right in table
// order, wrapped into rows, with a gap between them and around the sheet.
#pragma once

#include <cstdint>
#include <vector>

#include "view/digit_font.h"
#include "view/file_report.h"

namespace zendrel {

inline constexpr std::uint64_t kSheetGap = 6;          // pixels between and around images
inline constexpr std::uint64_t kSheetRowWidth = 1024;  // rows wrap before they grow wider
inline constexpr std::uint64_t kSheetLimit = 32768;    // widest and tallest sheet drawn
// With labels, the rows below the images' numbers that keep them clear of a
// damaged image's frame; the numbers' glyphs are drawn twice as large on
// sheets of a scale of 2 or more.
inline constexpr std::uint64_t kLabelGap = 3;

// An image's place: the sheet pixel of its top left corner, and its size on
// the sheet (its width and height times the scale).
struct SheetCell {
  std::size_t image = 0;  // index into the report's images
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint64_t room = 0;  // the width it takes in its band: its own, or its label's when wider
};

// One row of images: its cells all start at `top`; the tallest is `height`.
struct SheetBand {
  std::uint64_t top = 0;
  std::uint64_t height = 0;
  std::size_t firstCell = 0;
  std::size_t endCell = 0;  // one past the band's last cell
};

struct SheetLayout {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::vector<SheetCell> cells;  // images without pixels take no cell
  std::vector<SheetBand> bands;  // top to bottom
  std::uint64_t labelScale = 0;  // with labels, the glyphs' scale; 0 without

  bool fitsLimit() const { return width <= kSheetLimit && height <= kSheetLimit; }
  // The rows above each band that hold the numbers, and their gap; 0 without labels.
  std::uint64_t labelSpace() const {
    return labelScale == 0 ? 0 : kGlyphHeight * labelScale + kLabelGap;
  }
};

// Lays out `images`, each pixel `scale` (at least 1) sheet pixels wide and
// high. A row takes images while it stays within kSheetRowWidth, or within
// the widest image and its gaps when that is wider; an image without pixels
// takes no place. With `labels`, every band has labelSpace() more rows
// above it, and an image takes the width of its number's label when that is
// wider. A sheet without images is an empty 2 × kSheetGap square. The sizes
// are exact whatever the images; fitsLimit() tells whether the sheet can be
// drawn.
SheetLayout layOutSheet(const std::vector<ImageReport>& images, std::uint64_t scale,
                        bool labels = false);

}  // namespace zendrel
