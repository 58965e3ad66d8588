// Where a contact sheet goes as it is drawn, one row after another: a PNG
// picture, or pixels kept for a page to show.
#pragma once

#include <cstdint>

#include "base/status.h"

namespace zendrel {

class SheetRows {
 public:
  virtual ~SheetRows() = default;

  // Called once, first: the sheet is `width` × `height` pixels.
  virtual Status start(std::uint32_t width, std::uint32_t height) = 0;
  // Called `height` times, top row first: `width` pixels of red, green and
  // blue bytes.
  virtual Status writeRow(const std::uint8_t* rgb) = 0;
  // Called once after the last row.
  virtual Status finish() = 0;
};

}  // namespace zendrel
