// Checks the palette tables against their listed values and the 555 rule.
#include "colour/palette.h"

#include <gtest/gtest.h>

#include <set>

namespace zendrel {
namespace {

struct Listed {
  int index;
  PixelValue rgb565;
  PixelValue rgb555;
};

TEST(PaletteTest, ListedEntries) {
  const Listed cases[] = {
      {0, 0x0000, 0x0000},   {1, 0xFFFF, 0x7FFF},   {10, 0xFFFF, 0x7FFF},  {11, 0x1041, 0x0821},
      {12, 0x10C5, 0x0865},  {13, 0x1942, 0x0CA2},  {14, 0x1926, 0x0C86},  {15, 0x2881, 0x1441},
      {33, 0x322A, 0x190A},  {83, 0x5C0D, 0x2E0D},  {128, 0xCAA2, 0x6542}, {241, 0xF7BD, 0x7BDD},
      {242, 0xFFFF, 0x7FFF}, {243, 0x0000, 0x0000}, {245, 0x0000, 0x0000}, {246, 0xFFFF, 0x7FFF},
      {255, 0xFFFF, 0x7FFF},
  };
  for (const Listed& c : cases) {
    const auto index = static_cast<std::uint8_t>(c.index);
    EXPECT_EQ(lookupPixel(index, PixelFormat::Rgb565), c.rgb565) << c.index;
    EXPECT_EQ(lookupPixel(index, PixelFormat::Rgb555), c.rgb555) << c.index;
  }
}

// Every 555 entry keeps red and blue of its 565 entry and halves green,
// rounding down; bit 15 and the upper 16 bits are always clear.
TEST(PaletteTest, Rgb555DropsLowestGreenBitOfEveryEntry) {
  for (int i = 0; i < 256; ++i) {
    const PixelValue v565 = palette565[i];
    const PixelValue v555 = palette555[i];
    EXPECT_LE(v565, 0xFFFFu) << i;
    EXPECT_LE(v555, 0x7FFFu) << i;
    EXPECT_EQ(v555 >> 10, v565 >> 11) << "red of " << i;
    EXPECT_EQ((v555 >> 5) & 0x1F, ((v565 >> 5) & 0x3F) / 2) << "green of " << i;
    EXPECT_EQ(v555 & 0x1F, v565 & 0x1F) << "blue of " << i;
  }
}

// 21 white and 4 black entries, and 231 colours distinct in both tables: a
// mistyped or duplicated entry shows up here.
TEST(PaletteTest, Shape) {
  for (const Palette* table : {&palette565, &palette555}) {
    const PixelValue white = (*table)[1];
    int whites = 0;
    int blacks = 0;
    std::set<PixelValue> colours;
    for (PixelValue v : *table) {
      if (v == white) {
        ++whites;
      } else if (v == 0) {
        ++blacks;
      } else {
        colours.insert(v);
      }
    }
    EXPECT_EQ(whites, 21);
    EXPECT_EQ(blacks, 4);
    EXPECT_EQ(colours.size(), 231u);
  }
}

}  // namespace
}  // namespace zendrel
