// Printing a file report as an aligned table.
#include "view/report_table.h"

#include <algorithm>
#include <array>

#include "base/wording.h"
#include "formats/image_format.h"

namespace zendrel {
namespace {

// Five columns, one per entry of a Row; kHeadings gives each column its name and also the least
// width it can have.
constexpr std::size_t kColumns = 5;
constexpr std::array<const char*, kColumns> kHeadings = {"index", "offset", "width", "height",
                                                         "pixels"};

// Names the format an image file's flag gives: "unknown" when no flag was read, and the flag's own
// number when it names no format, e.g. flag 9 gives "unknown (flag 9)".
std::string formatName(const FileReport& report) {
  if (!report.formatFlag) return "unknown";
  const std::optional<PixelFormat> format = formatOfFlag(*report.formatFlag);
  if (!format) return "unknown (flag " + std::to_string(*report.formatFlag) + ")";
  return std::string(pixelFormatName(*format));
}

void printStatus(const FileReport& report, std::ostream& out) {
  // Each problem gets a line of its own; the count of damaged images follows on one more line, and
  // "ok" is printed only when isSound holds.
  for (const std::string& problem : report.problems) out << "status  damaged: " << problem << '\n';
  const std::size_t damaged = report.damagedImages();
  if (damaged > 0) {
    out << "status  damaged: " << damaged << " of "
        << counted(report.images.size(), "image", "images") << '\n';
  }
  if (report.isSound()) out << "status  ok\n";
}

void printHead(const FileReport& report, const std::string& path, std::ostream& out) {
  out << "file    " << path << '\n';
  out << "kind    " << (report.kind == FileKind::Sprite ? "sprite file" : "image file") << '\n';
  out << "size    " << byteCount(report.fileSize) << '\n';
  // Only an image file gets a format line; a sprite file's head goes straight from size to images.
  if (report.kind == FileKind::Image) out << "format  " << formatName(report) << '\n';
  out << "images  " << (report.imageCount ? std::to_string(*report.imageCount) : "unknown") << '\n';
  printStatus(report, out);
}

using Row = std::array<std::uint64_t, kColumns>;

// Every entry is widened to 64 bits, so a pixel count of 65535 × 65535 = 4294836225 fits.
Row rowOf(std::size_t index, const ImageReport& image) {
  return {index, image.header.offset, image.header.width, image.header.height,
          image.header.pixelCount()};
}

// Appends the cells of a row, each right-aligned to its column's width and
// followed by two blanks.
void appendCells(const std::array<std::string, kColumns>& cells,
                 const std::array<std::size_t, kColumns>& widths, std::string& line) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    // The min keeps the pad count from wrapping below zero should a cell ever be wider than its
    // column.
    line.append(widths[c] - std::min(widths[c], cells[c].size()), ' ');
    line += cells[c];
    line += "  ";
  }
}

std::array<std::size_t, kColumns> columnWidths(const FileReport& report) {
  std::array<std::size_t, kColumns> widths{};
  for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::string(kHeadings[c]).size();
  Row widest{};
  for (std::size_t k = 0; k < report.images.size(); ++k) {
    const Row row = rowOf(k, report.images[k]);
    for (std::size_t c = 0; c < kColumns; ++c) widest[c] = std::max(widest[c], row[c]);
  }
  // A larger unsigned number never has fewer digits than a smaller one, so the largest entry's
  // length is the column's width, e.g. offset 4000000000 widens "offset" from 6 to 10.
  for (std::size_t c = 0; c < kColumns; ++c) {
    widths[c] = std::max(widths[c], std::to_string(widest[c]).size());
  }
  return widths;
}

void printRows(const FileReport& report, std::ostream& out) {
  const std::array<std::size_t, kColumns> widths = columnWidths(report);
  std::string line;
  appendCells({kHeadings[0], kHeadings[1], kHeadings[2], kHeadings[3], kHeadings[4]}, widths, line);
  // The status column comes last and is never padded, so its heading simply follows the two blanks
  // after "pixels".
  out << line << "status\n";
  for (std::size_t k = 0; k < report.images.size(); ++k) {
    const Row row = rowOf(k, report.images[k]);
    line.clear();
    appendCells({std::to_string(row[0]), std::to_string(row[1]), std::to_string(row[2]),
                 std::to_string(row[3]), std::to_string(row[4])},
                widths, line);
    out << line << report.images[k].status() << '\n';
  }
}

}  // namespace

void printReportTable(const FileReport& report, const std::string& path, std::ostream& out) {
  printHead(report, path, out);
  // Without an image count there are no rows, nor the blank line that would separate them from the
  // head.
  if (!report.imageCount) return;
  out << '\n';
  printRows(report, out);
}

}  // namespace zendrel
