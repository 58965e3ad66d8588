// Composing a contact sheet row by row.
#include "view/contact_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "png/png_writer.h"
#include "view/digit_font.h"
#include "view/image_lines.h"
#include "view/viewer_files.h"

namespace zendrel {
namespace {

static_assert(sizeof(Rgb) == 3, "sheet rows are handed to the PNG writer as bytes");
// The frames of two neighbouring images never meet, and a row of the sheet
// is near at most one band.
static_assert(2 * kMarkWidth < kSheetGap, "damage marks must fit in the gaps");
static_assert(kMarkWidth < kLabelGap, "labels must clear the damage marks");

// Paints one sheet row after another, from the top. Keeps the current line
// of every image of the band being drawn, already enlarged and at its place
// on the sheet, so each line of an image is read once whatever the scale.
class SheetPainter {
 public:
  SheetPainter(ImageLines& lines, const FileReport& report, const SheetLayout& layout,
               std::uint64_t scale);

  // Paints row `y`, the row after the one painted before (or 0). Damaged
  // when the file yields less than the report promised.
  Status paint(std::uint64_t y);
  const std::uint8_t* row() const { return reinterpret_cast<const std::uint8_t*>(row_.data()); }

 private:
  Status loadLines(const SheetBand& band, std::uint64_t line);
  void showLines(const SheetBand& band, std::uint64_t y);
  void markDamage(const SheetBand& band, std::uint64_t y);
  // Row `y` of the numbers above the band's images.
  void writeLabels(const SheetBand& band, std::uint64_t y);
  // How many pixels of `line` of the cell's image the file holds.
  std::uint64_t presentInLine(const SheetCell& cell, std::uint64_t line) const;
  void fill(std::uint64_t from, std::uint64_t to, Rgb colour);

  ImageLines& lines_;
  const FileReport& report_;
  const SheetLayout& layout_;
  std::uint64_t scale_;
  std::vector<Rgb> checks_[2];  // the background of even and odd rows of squares
  std::vector<Rgb> loaded_;     // the band's current image lines
  std::vector<Rgb> read_;       // one image line as read
  std::vector<Rgb> row_;
  std::size_t band_ = 0;  // the first band not yet wholly painted
};

SheetPainter::SheetPainter(ImageLines& lines, const FileReport& report, const SheetLayout& layout,
                           std::uint64_t scale)
    : lines_(lines), report_(report), layout_(layout), scale_(scale) {
  for (std::size_t parity = 0; parity < 2; ++parity) {
    checks_[parity].resize(layout.width);
    for (std::uint64_t x = 0; x < layout.width; ++x) {
      checks_[parity][x] = (x / kCheckSize + parity) % 2 == 0 ? kCheckLight : kCheckDark;
    }
  }
  loaded_.resize(layout.width);
}

Status SheetPainter::paint(std::uint64_t y) {
  row_ = checks_[y / kCheckSize % 2];
  const std::vector<SheetBand>& bands = layout_.bands;
  while (band_ < bands.size() && y >= bands[band_].top + bands[band_].height + kMarkWidth) {
    ++band_;
    lines_.forget();
  }
  const std::uint64_t above = layout_.labelScale > 0 ? layout_.labelSpace() : kMarkWidth;
  if (band_ == bands.size() || y + above < bands[band_].top) return Status::ok();
  const SheetBand& band = bands[band_];
  if (layout_.labelScale > 0 && y < band.top) writeLabels(band, y);
  if (y >= band.top && y < band.top + band.height) {
    if ((y - band.top) % scale_ == 0) {
      Status status = loadLines(band, (y - band.top) / scale_);
      if (!status.isOk()) return status;
    }
    showLines(band, y);
  }
  markDamage(band, y);
  return Status::ok();
}

Status SheetPainter::loadLines(const SheetBand& band, std::uint64_t line) {
  for (std::size_t c = band.firstCell; c < band.endCell; ++c) {
    const SheetCell& cell = layout_.cells[c];
    const ImageHeader& header = report_.images[cell.image].header;
    if (line >= header.height) continue;
    const std::uint64_t count = presentInLine(cell, line);
    read_.resize(count);
    Status status = lines_.read(cell.image, header, line * header.width, count, read_.data());
    if (!status.isOk()) return status;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::fill_n(loaded_.begin() + static_cast<std::ptrdiff_t>(cell.x + i * scale_), scale_,
                  read_[i]);
    }
  }
  return Status::ok();
}

void SheetPainter::showLines(const SheetBand& band, std::uint64_t y) {
  for (std::size_t c = band.firstCell; c < band.endCell; ++c) {
    const SheetCell& cell = layout_.cells[c];
    if (y >= cell.y + cell.height) continue;
    const std::uint64_t shown = presentInLine(cell, (y - cell.y) / scale_) * scale_;
    const auto from = loaded_.begin() + static_cast<std::ptrdiff_t>(cell.x);
    std::copy(from, from + static_cast<std::ptrdiff_t>(shown),
              row_.begin() + static_cast<std::ptrdiff_t>(cell.x));
  }
}

void SheetPainter::markDamage(const SheetBand& band, std::uint64_t y) {
  for (std::size_t c = band.firstCell; c < band.endCell; ++c) {
    const SheetCell& cell = layout_.cells[c];
    if (report_.images[cell.image].isSound()) continue;
    if (y + kMarkWidth < cell.y || y >= cell.y + cell.height + kMarkWidth) continue;
    const std::uint64_t left = cell.x - kMarkWidth;
    const std::uint64_t right = cell.x + cell.width;
    if (y < cell.y || y >= cell.y + cell.height) {
      fill(left, right + kMarkWidth, kDamageMark);
    } else {
      fill(left, cell.x, kDamageMark);
      fill(right, right + kMarkWidth, kDamageMark);
    }
  }
}

void SheetPainter::writeLabels(const SheetBand& band, std::uint64_t y) {
  const std::uint64_t scale = layout_.labelScale;
  const std::uint64_t glyphRow = (y + layout_.labelSpace() - band.top) / scale;
  if (glyphRow >= kGlyphHeight) return;
  for (std::size_t c = band.firstCell; c < band.endCell; ++c) {
    const SheetCell& cell = layout_.cells[c];
    const std::string digits = std::to_string(cell.image);
    for (std::uint64_t x = 0; x < labelWidth(digits) * scale; ++x) {
      if (labelPixel(digits, x / scale, glyphRow)) row_[cell.x + x] = kLabelColour;
    }
  }
}

std::uint64_t SheetPainter::presentInLine(const SheetCell& cell, std::uint64_t line) const {
  const ImageReport& image = report_.images[cell.image];
  const std::uint64_t before = line * image.header.width;
  if (image.presentPixels <= before) return 0;
  return std::min<std::uint64_t>(image.header.width, image.presentPixels - before);
}

void SheetPainter::fill(std::uint64_t from, std::uint64_t to, Rgb colour) {
  std::fill(row_.begin() + static_cast<std::ptrdiff_t>(from),
            row_.begin() + static_cast<std::ptrdiff_t>(to), colour);
}

// A PNG picture of the sheet's rows, written to a byte sink.
class PngRows : public SheetRows {
 public:
  explicit PngRows(ByteSink& png) : writer_(png, kViewerSoftware) {}
  Status start(std::uint32_t width, std::uint32_t height) override {
    return writer_.start(width, height);
  }
  Status writeRow(const std::uint8_t* rgb) override { return writer_.writeRow(rgb); }
  Status finish() override { return writer_.finish(); }

 private:
  PngWriter writer_;
};

}  // namespace

Status drawContactSheet(TableReader& reader, const FileReport& report, const SheetLayout& layout,
                        DisplayReading drawAs, std::uint64_t scale, ByteSink& png,
                        Progress* progress) {
  PngRows rows(png);
  return drawContactSheet(reader, report, layout, drawAs, scale, rows, progress);
}

Status drawContactSheet(TableReader& reader, const FileReport& report, const SheetLayout& layout,
                        DisplayReading drawAs, std::uint64_t scale, SheetRows& rows,
                        Progress* progress) {
  ImageLines lines(reader, report.kind, drawAs);
  SheetPainter painter(lines, report, layout, scale);
  Status status = rows.start(static_cast<std::uint32_t>(layout.width),
                             static_cast<std::uint32_t>(layout.height));
  for (std::uint64_t y = 0; status.isOk() && y < layout.height; ++y) {
    status = painter.paint(y);
    if (status.isOk()) status = rows.writeRow(painter.row());
    if (progress != nullptr) progress->update(y);
  }
  if (status.isOk()) status = rows.finish();
  return status;
}

}  // namespace zendrel
