// The reading of pictures ahead of their mapping: in order, whole or in
// bands, and only a budget's worth before the first picture is asked for;
// and, without a worker, as they are asked for.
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

// The level of every sample in row y of rgbPng.
std::uint8_t rowLevel(std::uint32_t y) { return static_cast<std::uint8_t>(y * 5 + 3); }

// An RGB picture whose row y holds rowLevel(y), `interlaced` or not; its
// PNG's bytes, only the first half of them when `cut`.
std::string rgbPng(std::uint32_t width, std::uint32_t height, bool interlaced, bool cut = false) {
  testing::PngToWrite png = testing::pngPicture(width, height, PNG_COLOR_TYPE_RGB);
  png.interlaced = interlaced;
  for (std::uint32_t y = 0; y < height; ++y) {
    png.samples.insert(png.samples.end(), std::size_t{3} * width, rowLevel(y));
  }
  const std::string bytes = testing::writePng(png);
  return cut ? bytes.substr(0, bytes.size() / 2) : bytes;
}

// Without a worker, a picture to stream comes with its rows, which are read
// band by band as they are taken, every row once and in order, and end with
// how the reading went; a picture streamed is never read whole, and one that
// cannot be streamed is.
TEST(PictureQueueTest, WhenAskedStreamedPicturesAreReadAsTheirRowsAreTaken) {
  struct Case {
    const char* name;
    std::string png;
    bool streamed;
    Status::Code read;  // how reading the whole picture ends
  };
  const std::uint32_t width = 300;  // 218 rows a band
  const std::uint32_t height = 1000;
  const Case cases[] = {
      {"whole.png", rgbPng(width, height, false), true, Status::Code::Ok},
      {"cut.png", rgbPng(width, height, false, true), true, Status::Code::Damaged},
      {"interlaced.png", rgbPng(width, height, true), false, Status::Code::Ok},
  };
  TempDir dir;
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    testing::writeFile(dir / c.name, c.png);
    paths.push_back(dir / c.name);
  }
  PictureQueue queue(
      paths,
      [](const PngHeader&) {
        return std::optional<BandShape>(BandShape{1, false});
      },
      FileSystem::machine(), PictureQueue::Reading::WhenAsked);
  for (const Case& c : cases) {
    PngPicture picture;
    std::shared_ptr<RowStream> rows;
    const Status opened = queue.next(picture, rows);
    ASSERT_EQ(rows != nullptr, c.streamed) << c.name;
    if (!c.streamed) {
      EXPECT_EQ(opened.code(), c.read) << c.name;
      EXPECT_EQ(picture.rgba.size(), std::size_t{4} * width * height) << c.name;
      continue;
    }
    ASSERT_TRUE(opened.isOk()) << c.name;
    EXPECT_TRUE(picture.rgba.empty()) << c.name;
    std::uint32_t row = 0;
    RowBand band;
    while (rows->next(band)) {
      EXPECT_EQ(band.first, row) << c.name;
      for (std::uint32_t y = 0; y < band.rows; ++y, ++row) {
        EXPECT_EQ(band.rgba[std::size_t{4} * width * y], rowLevel(row)) << c.name << " row " << row;
      }
      rows->release();
    }
    EXPECT_EQ(row == height, c.read == Status::Code::Ok) << c.name << ": " << row << " rows";
    EXPECT_EQ(rows->finish().code(), c.read) << c.name;
  }
}

}  // namespace
}  // namespace zendrel
