// Writing the palette for drawing programs.
#include "view/palette_file.h"

#include <array>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_name.h"
#include "base/wording.h"
#include "colour/rgb.h"
#include "formats/field_writer.h"
#include "png/png_writer.h"
#include "view/digit_font.h"
#include "view/viewer_files.h"

namespace zendrel {
namespace {

// Sixteen columns of cells give sixteen rows for 256 colours, so the swatch is square.
constexpr std::uint32_t kSwatchColumns = 16;
constexpr std::uint8_t kBlackIndex = 0;
constexpr std::uint8_t kWhiteIndex = 1;

// Writes one line per palette entry: each level padded to three places and followed by a space,
// the last space turned into a tab, then the index; levels 5, 200, 17 at index 3 give "  5 200
// 17\t3".
Status writeGimp(ByteSink& out) {
  std::string text = "GIMP Palette\nName: zendrel\nColumns: 16\n#\n";
  const std::array<Rgb, 256> colours = paletteAsRgb();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = colours[i];
    for (const int level : {c.red, c.green, c.blue})
      text += padLeft(std::to_string(level), 3) + ' ';
    text.back() = '\t';
    text += std::to_string(i) + '\n';
  }
  return out.write(text.data(), text.size());
}

// Writes 256 red, green, blue triples, 768 bytes, then the 4-byte tail, 772 in all: the two sizes
// isColourTable accepts.
Status writeAct(ByteSink& out) {
  FieldWriter fields(out);
  for (const Rgb& colour : paletteAsRgb()) {
    fields.putBytes(&colour.red, 1);
    fields.putBytes(&colour.green, 1);
    fields.putBytes(&colour.blue, 1);
  }
  const std::uint8_t tail[4] = {1, 0, 0xFF, 0xFF};  // 256 colours, big-endian; no transparent one
  fields.putBytes(tail, sizeof tail);
  return fields.finish();
}

// The index of swatch pixel (x, y) on its row: the cell's colour, or its
// label in black on light colours and white on dark ones, `colours` being
// the palette.
std::uint8_t swatchPixel(std::uint32_t x, std::uint32_t y, const std::array<Rgb, 256>& colours) {
  // Cells run left to right, then top to bottom: the cell in row 2, column 3 is index 35.
  const auto index = static_cast<std::uint8_t>(y / kSwatchCell * kSwatchColumns + x / kSwatchCell);
  const std::uint64_t left = kSwatchMargin;
  // The label stands in the cell's lower left corner, kSwatchMargin from its left and bottom
  // edges, each glyph pixel kSwatchScale wide.
  const std::uint64_t top = kSwatchCell - kSwatchMargin - kGlyphHeight * kSwatchScale;
  const std::uint64_t cx = x % kSwatchCell;
  const std::uint64_t cy = y % kSwatchCell;
  // The tests of cx and cy come first, so the unsigned subtractions below never go below zero.
  if (cx < left || cy < top ||
      !labelPixel(std::to_string(index), (cx - left) / kSwatchScale, (cy - top) / kSwatchScale)) {
    return index;
  }
  const Rgb colour = colours[index];
  // Weights the levels 299, 587 and 114 per thousand and compares the sum with 128 of 255; even at
  // 255000 the sum fits an int.
  const int light = 299 * colour.red + 587 * colour.green + 114 * colour.blue;
  return light > 128 * 1000 ? kBlackIndex : kWhiteIndex;
}

// Writes a square indexed picture whose palette is the palette itself, reusing one row buffer;
// drawing stops at the first failed row, and finish is called only when every row was written.
Status writeSwatch(ByteSink& out) {
  const std::array<Rgb, 256> colours = paletteAsRgb();
  const std::uint32_t side = kSwatchColumns * kSwatchCell;
  PngWriter writer(out, kViewerSoftware);
  Status status = writer.start(side, side, colours);
  std::vector<std::uint8_t> row(side);
  for (std::uint32_t y = 0; status.isOk() && y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) row[x] = swatchPixel(x, y, colours);
    status = writer.writeRow(row.data());
  }
  return status.isOk() ? writer.finish() : status;
}

// Recognises a colour table by its size alone, 768 or 772 bytes; the stream is left at its end.
bool isColourTable(std::istream& existing) {
  existing.seekg(0, std::ios::end);
  const std::streamoff size = existing.tellg();
  return size == 768 || size == 772;
}

// Reads no more than the first line "GIMP Palette" and its end can take.
bool isGimpPalette(std::istream& existing) {
  // Reads 14 bytes, enough for the first line and a "\r\n" ending; a shorter file is compared as
  // far as it goes, and a file holding just "GIMP Palette" is accepted.
  constexpr std::string_view kFirst = "GIMP Palette";
  std::string start(kFirst.size() + 2, '\0');
  existing.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(existing.gcount()));
  return start == kFirst || start.starts_with(std::string(kFirst) + "\n") ||
         start.starts_with(std::string(kFirst) + "\r\n");
}

}  // namespace

// The extension is matched without regard to case; any other name has no palette kind.
std::optional<PaletteFileKind> paletteFileKindOf(const std::string& name) {
  if (endsWithIgnoringCase(name, ".gpl")) return PaletteFileKind::Gimp;
  if (endsWithIgnoringCase(name, ".act")) return PaletteFileKind::Act;
  if (endsWithIgnoringCase(name, ".png")) return PaletteFileKind::Swatch;
  return std::nullopt;
}

// GIMP palettes and colour tables carry a test that recognises an existing file of the same kind;
// swatches are handled as the viewer's pictures.
OutputKind paletteOutputKind(PaletteFileKind kind) {
  switch (kind) {
    case PaletteFileKind::Gimp:
      return refusingInputs({"a GIMP palette", isGimpPalette});
    case PaletteFileKind::Act:
      return refusingInputs({"a colour table", isColourTable});
    case PaletteFileKind::Swatch:
      return viewerPictureKind();
  }
  // Reached only for a value outside the named kinds, which is handled as a swatch.
  return viewerPictureKind();
}

Status writePaletteFile(PaletteFileKind kind, ByteSink& out) {
  switch (kind) {
    case PaletteFileKind::Gimp:
      return writeGimp(out);
    case PaletteFileKind::Act:
      return writeAct(out);
    case PaletteFileKind::Swatch:
      return writeSwatch(out);
  }
  // As above, a value outside the named kinds is written as a swatch.
  return writeSwatch(out);
}

}  // namespace zendrel
