// The palette as files for drawing programs.
#include "view/palette_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "colour/rgb.h"
#include "tests/support/png_pixels.h"

namespace zendrel {
namespace {

std::string written(PaletteFileKind kind) {
  MemorySink out;
  EXPECT_TRUE(writePaletteFile(kind, out).isOk());
  return out.bytes();
}

TEST(PaletteFileTest, KindsByExtension) {
  EXPECT_EQ(paletteFileKindOf("a.gpl"), PaletteFileKind::Gimp);
  EXPECT_EQ(paletteFileKindOf("A.ACT"), PaletteFileKind::Act);
  EXPECT_EQ(paletteFileKindOf("dir.gpl/swatch.Png"), PaletteFileKind::Swatch);
  EXPECT_EQ(paletteFileKindOf("palette.txt"), std::nullopt);
  EXPECT_EQ(paletteFileKindOf("gpl"), std::nullopt);
}

TEST(PaletteFileTest, GimpPaletteNamesEachColourByItsIndex) {
  const std::string text = written(PaletteFileKind::Gimp);
  EXPECT_TRUE(text.starts_with("GIMP Palette\nName: zendrel\nColumns: 16\n#\n  0   0   0\t0\n"));
  EXPECT_NE(text.find("\n 16   8   8\t11\n"), std::string::npos);  // 0x1041
  EXPECT_TRUE(text.ends_with("255 255 255\t255\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 256);
}

// What a GIMP palette replaces: a file whose first line says it is one,
// told from the first bytes alone (a file of one long line is not read whole).
TEST(PaletteFileTest, AGimpPaletteReplacesOnlyAGimpPalette) {
  const OutputKind kind = paletteOutputKind(PaletteFileKind::Gimp);
  struct Case {
    std::string existing;
    bool replaced;
  };
  const Case cases[] = {
      {written(PaletteFileKind::Gimp), true},
      {"GIMP Palette\r\nName: x\r\n", true},
      {"GIMP Palette", true},
      {"GIMP Palettes\n", false},
      {"GIMP Palette" + std::string(std::size_t{1} << 20, ' '), false},
      {"notes\n", false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.existing);
    EXPECT_EQ(kind.holds(in), c.replaced) << c.existing.substr(0, 20);
    in.clear();
    EXPECT_LE(static_cast<std::size_t>(in.tellg()), 14u) << "read no further than the first line";
  }
}

TEST(PaletteFileTest, ColourTableHoldsEveryColourThenItsCount) {
  const std::string table = written(PaletteFileKind::Act);
  ASSERT_EQ(table.size(), 772u);
  EXPECT_EQ(table.substr(33, 3), "\x10\x08\x08");
  EXPECT_EQ(table.substr(768), std::string("\x01\x00\xFF\xFF", 4));
}

// Each index is a cell of its colour, its number drawn in black or white.
TEST(PaletteFileTest, SwatchShowsEveryIndexInItsCell) {
  const testing::Picture swatch = testing::decodePng(written(PaletteFileKind::Swatch));
  ASSERT_EQ(swatch.width, 640u);
  const std::array<Rgb, 256> colours = paletteAsRgb();
  for (std::uint32_t index : {0u, 11u, 128u, 241u, 255u}) {
    const std::uint32_t x = index % 16 * kSwatchCell;
    const std::uint32_t y = index / 16 * kSwatchCell;
    EXPECT_EQ(swatch.at(x + 20, y + 5), colours[index]) << index;
    const Rgb label = swatch.at(x + kSwatchMargin, y + kSwatchCell - kSwatchMargin - 1);
    EXPECT_TRUE(label == (Rgb{0, 0, 0}) || label == (Rgb{255, 255, 255})) << index;
    EXPECT_NE(label, colours[index]) << "the label stands out on " << index;
  }
}

}  // namespace
}  // namespace zendrel
