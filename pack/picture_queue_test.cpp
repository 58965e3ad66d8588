// The reading of pictures ahead of their mapping: in order, whole or in
// bands, and only a budget's worth before the first picture is asked for.
#include "pack/picture_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

using testing::TempDir;

// An interlaced picture is read whole; one of 2048 x 1100 takes 9 MB, more
// than may be read ahead before a picture is asked for.
std::string largeInterlacedPng() {
  testing::PngToWrite png = testing::pngPicture(2048, 1100, PNG_COLOR_TYPE_RGB);
  png.interlaced = true;
  png.samples.assign(std::size_t{2048} * 1100 * 3, 7);
  return testing::writePng(png);
}

// A large picture read whole waits for the first next(), which lets it be
// read; the queue hands the pictures over in order, whole.
TEST(PictureQueueTest, LargePictureReadWholeComesOnceAsked) {
  TempDir dir;
  testing::writeFile(dir / "small.png", testing::writePng([] {
                       testing::PngToWrite png = testing::pngPicture(2, 1, PNG_COLOR_TYPE_RGB);
                       png.samples = {1, 2, 3, 4, 5, 6};
                       return png;
                     }()));
  testing::writeFile(dir / "large.png", largeInterlacedPng());
  PictureQueue queue(
      {dir / "large.png", dir / "small.png"},
      [](const PngHeader&) { return std::optional<BandShape>(); }, FileSystem::machine());
  for (const auto& [width, height] : {std::pair{2048u, 1100u}, {2u, 1u}}) {
    PngPicture picture;
    std::shared_ptr<RowStream> rows;
    ASSERT_TRUE(queue.next(picture, rows).isOk());
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(picture.rgba.size(), std::size_t{4} * width * height);
  }
}

// A queue ended before any picture was asked for stops its worker, even one
// waiting at a large picture.
TEST(PictureQueueTest, EndsWithoutAnyPictureAskedFor) {
  TempDir dir;
  testing::writeFile(dir / "large.png", largeInterlacedPng());
  const PictureQueue queue(
      {dir / "large.png", dir / "large.png"},
      [](const PngHeader&) { return std::optional<BandShape>(); }, FileSystem::machine());
}

}  // namespace
}  // namespace zendrel
