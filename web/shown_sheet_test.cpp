// The contact sheet as the page's canvas takes it, a band at a time.
#include "web/shown_sheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/inspected_file.h"
#include "tests/support/png_pixels.h"
#include "tests/support/sprite_files.h"
#include "view/contact_sheet.h"

namespace zendrel {
namespace {

// What the page is handed: the sheet's size, its bands put together, and
// whether it ended.
struct Handed {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint32_t> bandTops;
  bool ended = false;

  ShownSheet sheet() {
    return ShownSheet(
        [this](std::uint32_t w, std::uint32_t h) {
          width = w;
          height = h;
          rgba.assign(std::size_t{w} * h * 4, 0);
        },
        [this](std::uint32_t top, std::uint32_t rows, const std::uint8_t* pixels) {
          bandTops.push_back(top);
          std::copy(pixels, pixels + std::size_t{rows} * width * 4,
                    rgba.begin() + static_cast<std::ptrdiff_t>(std::size_t{top} * width * 4));
        },
        [this] { ended = true; });
  }
};

// A sheet of more than two bands (the last short), with a damage mark and
// labels, at scale 2: every pixel of its PNG, each opaque.
TEST(ShownSheetTest, HandsOnThePixelsOfTheSheetsPng) {
  std::vector<testing::TestImage> images(40, {30, 20, std::string(600, '\x05')});
  images.push_back({2, 1, "\x01\x0B"});
  const std::string sprite = testing::packedSprite(images);
  const std::string cut = sprite.substr(0, sprite.size() - 1);
  testing::InspectedFile file(cut, FileKind::Sprite);
  const SheetLayout layout = layOutSheet(file.report().images, 2, true);
  MemorySink png;
  ASSERT_TRUE(drawContactSheet(file.reader(), file.report(), layout, {}, 2, png).isOk());
  const testing::Picture expected = testing::decodePng(png.bytes());
  ASSERT_GT(expected.height, 2 * ShownSheet::kBandRows);

  testing::InspectedFile again(cut, FileKind::Sprite);
  Handed handed;
  ShownSheet sheet = handed.sheet();
  ASSERT_TRUE(drawContactSheet(again.reader(), again.report(), layout, {}, 2, sheet).isOk());
  EXPECT_TRUE(handed.ended);
  ASSERT_EQ(handed.width, expected.width);
  ASSERT_EQ(handed.height, expected.height);
  EXPECT_EQ(handed.bandTops.size(),
            (expected.height + ShownSheet::kBandRows - 1) / ShownSheet::kBandRows);
  for (std::uint32_t y = 0; y < expected.height; ++y) {
    for (std::uint32_t x = 0; x < expected.width; ++x) {
      const std::size_t at = (std::size_t{y} * expected.width + x) * 4;
      const std::vector<std::uint8_t>& p = handed.rgba;
      ASSERT_EQ((Rgb{p[at], p[at + 1], p[at + 2]}), expected.at(x, y)) << x << "," << y;
      ASSERT_EQ(p[at + 3], 255) << x << "," << y;
    }
  }
}

// Rows past the last and a sheet cut short are refused, and only a whole
// sheet ends.
TEST(ShownSheetTest, OnlyAWholeSheetEnds) {
  const std::vector<std::uint8_t> row(6, 7);  // 2 pixels
  Handed handed;
  ShownSheet sheet = handed.sheet();
  ASSERT_TRUE(sheet.start(2, 2).isOk());
  ASSERT_TRUE(sheet.writeRow(row.data()).isOk());
  EXPECT_FALSE(sheet.finish().isOk());
  EXPECT_FALSE(handed.ended);

  ASSERT_TRUE(sheet.start(2, 1).isOk());
  ASSERT_TRUE(sheet.writeRow(row.data()).isOk());
  EXPECT_FALSE(sheet.writeRow(row.data()).isOk());
  EXPECT_TRUE(sheet.finish().isOk());
  EXPECT_TRUE(handed.ended);
}

}  // namespace
}  // namespace zendrel
