// Placing images on a contact sheet.
#include "view/sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace zendrel {
namespace {

// Each pair becomes an image whose header holds its width and height cast to 16 bits; the header's
// other field and the report's other members stay zero or empty.
std::vector<ImageReport> imagesOf(const std::vector<std::pair<int, int>>& sizes) {
  std::vector<ImageReport> images;
  images.reserve(sizes.size());
  for (auto [width, height] : sizes) {
    images.push_back(
        {{0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)}, 0, {}});
  }
  return images;
}

// Compares a cell's image, corner and size but not its room, so the expected places need not state
// label widths.
struct Place {
  std::size_t image;
  std::uint64_t x, y, width, height;
  bool operator==(const Place&) const = default;
};

std::vector<Place> placesOf(const SheetLayout& layout) {
  std::vector<Place> places;
  std::transform(layout.cells.begin(), layout.cells.end(), std::back_inserter(places),
                 [](const SheetCell& c) {
                   return Place{c.image, c.x, c.y, c.width, c.height};
                 });
  return places;
}

// Images 1 and 3 have no pixels and take no cell, but the others keep their report indices. x runs
// 6, 6+2+6=14, 14+4+6=24, and ends at 24+1+6=31, the sheet's width; height is 6+3+6=15.
TEST(SheetLayoutTest, ImagesGoLeftToRightWithGaps) {
  const SheetLayout layout = layOutSheet(imagesOf({{2, 3}, {0, 9}, {4, 1}, {5, 0}, {1, 1}}), 1);
  EXPECT_EQ(placesOf(layout),
            (std::vector<Place>{{0, 6, 6, 2, 3}, {2, 14, 6, 4, 1}, {4, 24, 6, 1, 1}}));
  EXPECT_EQ(layout.width, 31u);
  EXPECT_EQ(layout.height, 15u);
  ASSERT_EQ(layout.bands.size(), 1u);
  EXPECT_EQ(layout.bands[0].height, 3u);
  EXPECT_TRUE(layout.fitsLimit());
}

// At scale 3, 2×3 becomes 6×9 and 4×1 becomes 12×3, while gaps stay 6: 6+6+6=18, 18+12+6=36 wide,
// 6+9+6=21 high.
TEST(SheetLayoutTest, ScaleEnlargesImagesButNotGaps) {
  const SheetLayout layout = layOutSheet(imagesOf({{2, 3}, {4, 1}}), 3);
  EXPECT_EQ(placesOf(layout), (std::vector<Place>{{0, 6, 6, 6, 9}, {1, 18, 6, 12, 3}}));
  EXPECT_EQ(layout.width, 36u);
  EXPECT_EQ(layout.height, 21u);
}

// 6+500+6=512, 512+499+6=1017, 1017+1+6=1024 still fits, but 1024+1+6=1031 wraps image 3 to a band
// at 6+7+6=19.
TEST(SheetLayoutTest, RowsWrapAtTheRowWidth) {
  // The first row ends at pixel 1024 exactly, with its last gap.
  const SheetLayout layout = layOutSheet(imagesOf({{500, 2}, {499, 7}, {1, 1}, {1, 1}}), 1);
  EXPECT_EQ(placesOf(layout),
            (std::vector<Place>{
                {0, 6, 6, 500, 2}, {1, 512, 6, 499, 7}, {2, 1017, 6, 1, 1}, {3, 6, 19, 1, 1}}));
  EXPECT_EQ(layout.width, 1024u);
  EXPECT_EQ(layout.height, 26u);
  ASSERT_EQ(layout.bands.size(), 2u);
  EXPECT_EQ(layout.bands[1].top, 19u);
  EXPECT_EQ(layout.bands[1].firstCell, 3u);
  EXPECT_EQ(layout.bands[1].endCell, 4u);
}

// Row width becomes 2000+12=2012, so the wide image sits alone, then 6+3×506=1524 leaves no room
// for a fourth 506.
TEST(SheetLayoutTest, AWideImageWidensEveryRow) {
  const SheetLayout layout =
      layOutSheet(imagesOf({{2000, 3}, {500, 1}, {500, 1}, {500, 1}, {500, 1}}), 1);
  ASSERT_EQ(layout.bands.size(), 3u);
  EXPECT_EQ(layout.bands[1].endCell - layout.bands[1].firstCell, 3u);
  EXPECT_EQ(layout.width, 2012u);
}

// The scale changes nothing here: the sheet is 2×6=12 pixels square.
TEST(SheetLayoutTest, NoImagesGiveAnEmptySquare) {
  for (const auto& images : {imagesOf({}), imagesOf({{0, 0}, {7, 0}})}) {
    const SheetLayout layout = layOutSheet(images, 5);
    EXPECT_TRUE(layout.cells.empty());
    EXPECT_EQ(layout.width, 12u);
    EXPECT_EQ(layout.height, 12u);
  }
}

// 32756+12 is exactly 32768, the limit; 32757 overshoots by one. At scale 4, 8×8 images take 38
// pixels each, so 26 fit per row and 2521 bands reach far past the limit.
TEST(SheetLayoutTest, Limit) {
  EXPECT_TRUE(layOutSheet(imagesOf({{32756, 32756}}), 1).fitsLimit());
  EXPECT_FALSE(layOutSheet(imagesOf({{32757, 1}}), 1).fitsLimit());
  EXPECT_FALSE(layOutSheet(imagesOf({{1, 32757}}), 1).fitsLimit());
  const SheetLayout largest = layOutSheet(imagesOf({{65535, 65535}}), 64);
  EXPECT_EQ(largest.width, 65535u * 64 + 12);
  EXPECT_FALSE(largest.fitsLimit());
  // Many small images wrap into rows and may still be too tall.
  EXPECT_FALSE(
      layOutSheet(imagesOf(std::vector<std::pair<int, int>>(65535, {8, 8})), 4).fitsLimit());
}

}  // namespace
}  // namespace zendrel
