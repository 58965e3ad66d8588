// Splitting files into pictures and their list.
#include "view/split.h"

#include <gtest/gtest.h>

#include "colour/palette.h"
#include "tests/support/inspected_file.h"
#include "tests/support/png_pixels.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

using testing::readFile;
using testing::TempDir;

// One width for every name of a split: four digits, five past 10000 images.
TEST(SplitTest, NamesHaveOneWidthInAFolder) {
  EXPECT_EQ(splitName(0, 1), "0000.png");
  EXPECT_EQ(splitName(9, 10), "0009.png");
  EXPECT_EQ(splitName(9999, 10000), "9999.png");
  EXPECT_EQ(splitName(7, 10001), "00007.png");
  EXPECT_EQ(splitName(65534, 65535), "65534.png");
}

TEST(SplitTest, SpriteFileBecomesPalettePicturesAndAList) {
  TempDir dir;
  testing::InspectedFile file(
      testing::packedSprite({{2, 1, "\x01\x0B"}, {0, 5, ""}, {1, 2, std::string("\x00\xF1", 2)}}),
      FileKind::Sprite);
  ASSERT_TRUE(splitFile(file.reader(), file.report(), PixelFormat::Rgb565, dir / "out",
                        FileSystem::machine())
                  .isOk());
  EXPECT_EQ(testing::entriesOf(dir / "out"),
            (std::set<std::string>{"0000.png", "0002.png", "images.txt"}));
  EXPECT_EQ(readFile(dir / "out/images.txt"), "0000.png\nempty 0x5\n0002.png\n");
  const testing::Picture second = testing::decodePng(readFile(dir / "out/0002.png"));
  ASSERT_EQ(second.width, 1u);
  ASSERT_EQ(second.height, 2u);
  EXPECT_EQ(second.at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(second.at(0, 1), toRgb(palette565[241], PixelFormat::Rgb565));
  EXPECT_EQ(readFile(dir / "out/0000.png").substr(37, 4), "PLTE") << "a palette picture";
}

TEST(SplitTest, ImageFileBecomesRgbPicturesReadAsAsked) {
  TempDir dir;
  testing::InspectedFile file(testing::twoImageFile555(), FileKind::Image);
  ASSERT_TRUE(splitFile(file.reader(), file.report(), PixelFormat::Rgb555, dir.path(),
                        FileSystem::machine())
                  .isOk());
  EXPECT_EQ(readFile(dir / "images.txt"), "0000.png\n0001.png\n");
  const testing::Picture first = testing::decodePng(readFile(dir / "0000.png"));
  EXPECT_EQ(first.at(1, 0), toRgb(0x0821, PixelFormat::Rgb555));
}

// Many images over the same bytes would make pictures of far more pixels
// than the file holds: refused before anything is written.
TEST(SplitTest, MorePixelsThanTheLimitWritesNothing) {
  TempDir dir;
  std::vector<ImageHeader> headers(2000, ImageHeader{2 + 8 * 2000, 700, 700});
  testing::InspectedFile file(testing::headerTable(headers) + std::string(std::size_t{700} * 700, '\x0B'),
                              FileKind::Sprite);
  ASSERT_TRUE(file.report().isSound());
  const Status status = splitFile(file.reader(), file.report(), PixelFormat::Rgb565, dir / "out",
                                  FileSystem::machine());
  EXPECT_EQ(status.line(), "Split too large: " + (dir / "out") +
                               ": its images have 980000000 pixels in all, more than the "
                               "268435456 a split writes");
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  FileReport huge;
  huge.fileSize = std::uint64_t{3} << 30;
  EXPECT_EQ(splitLimit(huge, 1), std::uint64_t{3} << 30) << "a file's own pixels may be split";
  EXPECT_EQ(splitLimit(huge, 2), std::uint64_t{3} << 29);
}

// The value of pixel x, y of image `image` in the files below: no band of rows
// repeats another.
std::uint16_t valueAt(std::size_t image, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::uint16_t>(x * 7 + y * 1009 + image * 101);
}

// Images are written a band of up to 64 KiB of rows at a time. Images of more
// than 64 KiB whose height is no multiple of the band's, each followed by a
// small image, come out whole, pixel for pixel: a sprite file's (bands of 65
// rows of 1000 indices, then 20 rows; bands of 196 rows of 333, then 4) and an
// image file's (bands of 46 rows of 700 values, then 9; rows of 40,000 values,
// wider than a band, one at a time).
TEST(SplitTest, ImagesOverABandComeOutWhole) {
  struct Case {
    FileKind kind;
    std::uint16_t width;
    std::uint16_t height;
  };
  const Case cases[] = {
      {FileKind::Sprite, 1000, 150},
      {FileKind::Sprite, 333, 200},
      {FileKind::Image, 700, 101},
      {FileKind::Image, 40000, 3},
  };
  for (const Case& c : cases) {
    const bool sprite = c.kind == FileKind::Sprite;
    SCOPED_TRACE(::testing::Message()
                 << (sprite ? "sprite file, " : "image file, ") << c.width << " x " << c.height);
    std::vector<ImageHeader> headers = {{0, c.width, c.height}, {0, 3, 2}};
    const std::uint32_t tableEnd = (sprite ? 2 : 6) + 8 * 2;
    std::string pixels;
    for (std::size_t k = 0; k < headers.size(); ++k) {
      headers[k].offset = tableEnd + static_cast<std::uint32_t>(pixels.size());
      for (std::uint32_t y = 0; y < headers[k].height; ++y) {
        for (std::uint32_t x = 0; x < headers[k].width; ++x) {
          if (sprite) {
            pixels += static_cast<char>(valueAt(k, x, y));
          } else {
            testing::appendLe16(pixels, valueAt(k, x, y));
          }
        }
      }
    }
    const std::string rgb565Flag("\x01\x00\x00\x00", 4);
    const std::string bytes = (sprite ? "" : rgb565Flag) + testing::headerTable(headers) + pixels;
    TempDir dir;
    testing::InspectedFile file(bytes, c.kind);
    const Status status = splitFile(file.reader(), file.report(), PixelFormat::Rgb565, dir.path(),
                                    FileSystem::machine());
    ASSERT_TRUE(status.isOk()) << status.line();
    ASSERT_EQ(readFile(dir / "images.txt"), "0000.png\n0001.png\n");
    for (std::size_t k = 0; k < headers.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "image " << k);
      const testing::Picture picture = testing::decodePng(readFile(dir / splitName(k, 2)));
      ASSERT_EQ(picture.width, headers[k].width);
      ASSERT_EQ(picture.height, headers[k].height);
      for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
          const std::uint16_t value = valueAt(k, x, y);
          const Rgb want = toRgb(sprite ? palette565[value & 0xFF] : value, PixelFormat::Rgb565);
          ASSERT_EQ(picture.at(x, y), want) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

// Only pictures and image lists are replaced; the failing file is named and
// the list is not written.
TEST(SplitTest, FilesOfAnotherKindAreLeftAlone) {
  for (const std::string name : {"0001.png", "images.txt"}) {
    TempDir dir;
    testing::writeFile(dir / name, "my notes");
    testing::InspectedFile file(testing::twoImageSprite(), FileKind::Sprite);
    const Status status = splitFile(file.reader(), file.report(), PixelFormat::Rgb565, dir.path(),
                                    FileSystem::machine());
    EXPECT_EQ(status.code(), Status::Code::WrongKind) << name;
    EXPECT_EQ(status.path(), dir / name);
    EXPECT_EQ(readFile(dir / name), "my notes");
  }
}

}  // namespace
}  // namespace zendrel
