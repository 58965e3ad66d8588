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

TEST(SplitTest, NamesAreZeroPaddedToTheCountsWidth) {
  EXPECT_EQ(splitName(0, 1), "0.png");
  EXPECT_EQ(splitName(9, 10), "09.png");
  EXPECT_EQ(splitName(7, 1000), "0007.png");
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
            (std::set<std::string>{"0.png", "2.png", "images.txt"}));
  EXPECT_EQ(readFile(dir / "out/images.txt"), "0.png\nempty 0x5\n2.png\n");
  const testing::Picture second = testing::decodePng(readFile(dir / "out/2.png"));
  ASSERT_EQ(second.width, 1u);
  ASSERT_EQ(second.height, 2u);
  EXPECT_EQ(second.at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(second.at(0, 1), toRgb(palette565[241], PixelFormat::Rgb565));
  EXPECT_EQ(readFile(dir / "out/0.png").substr(37, 4), "PLTE") << "a palette picture";
}

TEST(SplitTest, ImageFileBecomesRgbPicturesReadAsAsked) {
  TempDir dir;
  testing::InspectedFile file(testing::twoImageFile555(), FileKind::Image);
  ASSERT_TRUE(splitFile(file.reader(), file.report(), PixelFormat::Rgb555, dir.path(),
                        FileSystem::machine())
                  .isOk());
  EXPECT_EQ(readFile(dir / "images.txt"), "0.png\n1.png\n");
  const testing::Picture first = testing::decodePng(readFile(dir / "0.png"));
  EXPECT_EQ(first.at(1, 0), toRgb(0x0821, PixelFormat::Rgb555));
}

// Only pictures and image lists are replaced; the failing file is named and
// the list is not written.
TEST(SplitTest, FilesOfAnotherKindAreLeftAlone) {
  for (const std::string name : {"1.png", "images.txt"}) {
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
