// Placing images on a contact sheet.
#include "view/sheet_layout.h"

#include <algorithm>

namespace zendrel {
namespace {

// The widest a row may grow: kSheetRowWidth, or one image and its gaps.
std::uint64_t rowWidthFor(const std::vector<SheetCell>& cells) {
  std::uint64_t widest = 0;
  for (const SheetCell& cell : cells) widest = std::max(widest, cell.room);
  return std::max(kSheetRowWidth, widest + 2 * kSheetGap);
}

std::vector<SheetCell> sizedCells(const std::vector<ImageReport>& images, std::uint64_t scale,
                                  std::uint64_t labelScale) {
  std::vector<SheetCell> cells;
  for (std::size_t k = 0; k < images.size(); ++k) {
    const ImageHeader& header = images[k].header;
    if (header.pixelCount() == 0) continue;
    const std::uint64_t width = header.width * scale;
    const std::uint64_t label = labelWidth(std::to_string(k)) * labelScale;
    cells.push_back({k, 0, 0, width, header.height * scale, std::max(width, label)});
  }
  return cells;
}

// The first sheet row below the last band and its gap (and its label space);
// below the top gap when there is no band.
std::uint64_t nextTop(const SheetLayout& layout) {
  const std::uint64_t above = kSheetGap + layout.labelSpace();
  if (layout.bands.empty()) return above;
  return layout.bands.back().top + layout.bands.back().height + above;
}

// The band cell `c` joins: the last one, or a new one below it when the cell
// would make the last one wider than `rowWidth`. `x` is where the cell
// starts within its band.
SheetBand& bandFor(SheetLayout& layout, std::size_t c, std::uint64_t rowWidth, std::uint64_t& x) {
  if (!layout.bands.empty() && x + layout.cells[c].room + kSheetGap <= rowWidth) {
    return layout.bands.back();
  }
  layout.bands.push_back({nextTop(layout), 0, c, c});
  x = kSheetGap;
  return layout.bands.back();
}

}  // namespace

SheetLayout layOutSheet(const std::vector<ImageReport>& images, std::uint64_t scale, bool labels) {
  SheetLayout layout;
  layout.labelScale = labels ? std::min<std::uint64_t>(scale, 2) : 0;
  layout.cells = sizedCells(images, scale, layout.labelScale);
  const std::uint64_t rowWidth = rowWidthFor(layout.cells);
  std::uint64_t x = kSheetGap;
  layout.width = 2 * kSheetGap;
  for (std::size_t c = 0; c < layout.cells.size(); ++c) {
    SheetBand& band = bandFor(layout, c, rowWidth, x);
    SheetCell& cell = layout.cells[c];
    cell.x = x;
    cell.y = band.top;
    x += cell.room + kSheetGap;
    band.height = std::max(band.height, cell.height);
    band.endCell = c + 1;
    layout.width = std::max(layout.width, x);
  }
  const SheetBand* last = layout.bands.empty() ? nullptr : &layout.bands.back();
  layout.height = last == nullptr ? 2 * kSheetGap : last->top + last->height + kSheetGap;
  return layout;
}

}  // namespace zendrel
