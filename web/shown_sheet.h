// A contact sheet handed to the page as it is drawn, for its canvas: bands of
// rows of red, green, blue and alpha bytes, every pixel opaque, so that the
// page needs no PNG and no copy of the whole sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "view/sheet_rows.h"

namespace zendrel {

class ShownSheet : public SheetRows {
 public:
  // The rows of a band at most; fewer in the last band.
  static constexpr std::uint32_t kBandRows = 64;

  // `onStart` gets the sheet's width and height; `onBand` each band in
  // turn: its top row, its number of rows and their width × rows × 4 bytes,
  // valid during the call; `onEnd` is called once every row was handed on.
  ShownSheet(std::function<void(std::uint32_t, std::uint32_t)> onStart,
             std::function<void(std::uint32_t, std::uint32_t, const std::uint8_t*)> onBand,
             std::function<void()> onEnd)
      : onStart_(std::move(onStart)), onBand_(std::move(onBand)), onEnd_(std::move(onEnd)) {}

  Status start(std::uint32_t width, std::uint32_t height) override;
  Status writeRow(const std::uint8_t* rgb) override;
  Status finish() override;

 private:
  void handOver();

  std::function<void(std::uint32_t, std::uint32_t)> onStart_;
  std::function<void(std::uint32_t, std::uint32_t, const std::uint8_t*)> onBand_;
  std::function<void()> onEnd_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t rows_ = 0;    // written so far
  std::uint32_t banded_ = 0;  // of which gathered in band_
  std::vector<std::uint8_t> band_;
};

}  // namespace zendrel
