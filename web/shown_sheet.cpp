// Handing a contact sheet's rows on as canvas pixels, a band at a time.
#include "web/shown_sheet.h"

#include <algorithm>

namespace zendrel {

// Fills the band with 255 so each alpha byte stays opaque, as writeRow copies only colour bytes;
// the counters reset, so start may begin a new sheet.
Status ShownSheet::start(std::uint32_t width, std::uint32_t height) {
  width_ = width;
  height_ = height;
  rows_ = 0;
  banded_ = 0;
  band_.assign(std::size_t{width} * kBandRows * 4, 255);
  onStart_(width, height);
  return Status::ok();
}

Status ShownSheet::writeRow(const std::uint8_t* rgb) {
  if (rows_ == height_) return Status::ioError("a row past the sheet's last");
  const std::size_t at = std::size_t{banded_} * width_ * 4;
  for (std::size_t x = 0; x < width_; ++x) {
    std::copy_n(rgb + 3 * x, 3, band_.begin() + static_cast<std::ptrdiff_t>(at + 4 * x));
  }
  ++rows_;
  // Full bands go on at once; finish hands on a shorter last one.
  if (++banded_ == kBandRows) handOver();
  return Status::ok();
}

Status ShownSheet::finish() {
  if (rows_ != height_) return Status::ioError("the sheet ended before its last row");
  if (banded_ > 0) handOver();
  onEnd_();
  return Status::ok();
}

void ShownSheet::handOver() {
  // After 130 rows, the last band's top is 130 - 2 = 128.
  onBand_(rows_ - banded_, banded_, band_.data());
  banded_ = 0;
}

}  // namespace zendrel
