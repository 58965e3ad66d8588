// Placing images on a contact sheet.
#include "view/sheet_layout.h"

#include <algorithm>

namespace zendrel {
namespace {

// The widest a row may grow: kSheetRowWidth, or one image and its gaps.
std::uint64_t rowWidthFor(const std::vector<SheetCell>& cells) {
  std::uint64_t widest = 0;
  for (const SheetCell& cell : cells) widest = std::max(widest, cell.width);
  return std::max(kSheetRowWidth, widest + 2 * kSheetGap);
}

std::vector<SheetCell> sizedCells(const std::vector<ImageReport>& images, std::uint64_t scale) {
  std::vector<SheetCell> cells;
  for (std::size_t k = 0; k < images.size(); ++k) {
    const ImageHeader& header = images[k].header;
    if (header.pixelCount() == 0) continue;
    cells.push_back({k, 0, 0, header.width * scale, header.height * scale});
  }
  return cells;
}

// Ends the last band and moves `top` below it and its gap.
void closeBand(SheetLayout& layout, std::uint64_t& top) {
  SheetBand& band = layout.bands.back();
  band.endCell = layout.cells.size();
  top += band.height + kSheetGap;
}

}  // namespace

SheetLayout layOutSheet(const std::vector<ImageReport>& images, std::uint64_t scale) {
  SheetLayout layout;
  std::vector<SheetCell> cells = sizedCells(images, scale);
  const std::uint64_t rowWidth = rowWidthFor(cells);
  std::uint64_t top = kSheetGap;
  std::uint64_t x = kSheetGap;
  layout.width = 2 * kSheetGap;
  for (SheetCell& cell : cells) {
    if (layout.bands.empty() || x + cell.width + kSheetGap > rowWidth) {
      if (!layout.bands.empty()) closeBand(layout, top);
      layout.bands.push_back({top, 0, layout.cells.size(), 0});
      x = kSheetGap;
    }
    cell.x = x;
    cell.y = top;
    x += cell.width + kSheetGap;
    layout.width = std::max(layout.width, x);
    layout.bands.back().height = std::max(layout.bands.back().height, cell.height);
    layout.cells.push_back(cell);
  }
  if (!layout.bands.empty()) closeBand(layout, top);
  layout.height = std::max(top, 2 * kSheetGap);
  return layout;
}

}  // namespace zendrel
