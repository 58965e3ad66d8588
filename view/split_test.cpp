// Splitting files into pictures and their list.
#include "view/split.h"

#include <gtest/gtest.h>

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
  testing::InspectedFile file(testing::headerTable(headers) + std::string(700 * 700, '\x0B'),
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
