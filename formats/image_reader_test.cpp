// Reading image files back and checking them against their layout.
#include "formats/image_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/report_summary.h"
#include "tests/sprite_files.h"

namespace zendrel {
namespace {

using testing::appendLe32;
using testing::headerTable;
using testing::summary;

// An image file with `flag` and `headers`, followed by `pixelBytes`.
std::string imageFile(std::uint32_t flag, const std::vector<ImageHeader>& headers,
                      const std::string& pixelBytes) {
  std::string bytes;
  appendLe32(bytes, flag);
  return bytes + headerTable(headers) + pixelBytes;
}

FileReport inspect(const std::string& bytes) {
  std::istringstream in(bytes);
  FileReport report;
  EXPECT_TRUE(inspectImageFile(in, report).isOk());
  return report;
}

TEST(ImageReaderTest, FormatFlags) {
  EXPECT_EQ(formatOfFlag(1), PixelFormat::Rgb565);
  EXPECT_EQ(formatOfFlag(0), PixelFormat::Rgb555);
  EXPECT_EQ(formatOfFlag(2), std::nullopt);
  EXPECT_EQ(formatOfFlag(0x100), std::nullopt);
}

TEST(ImageReaderTest, SoundFilesInBothFormats) {
  for (const std::string& bytes : {testing::twoImageFile565(), testing::twoImageFile555()}) {
    const FileReport report = inspect(bytes);
    EXPECT_EQ(report.kind, FileKind::Image);
    EXPECT_EQ(report.fileSize, 30u);
    EXPECT_EQ(report.imageCount, 2);
    ASSERT_EQ(report.images.size(), 2u);
    EXPECT_EQ(report.images[1].header, (ImageHeader{26, 1, 2}));
    EXPECT_EQ(summary(report), (std::vector<std::string>{"ok [2]", "ok [2]"}));
    EXPECT_TRUE(report.isSound());
  }
  EXPECT_EQ(inspect(testing::twoImageFile565()).formatFlag, 1u);
  EXPECT_EQ(inspect(testing::twoImageFile555()).formatFlag, 0u);
}

TEST(ImageReaderTest, WhatIsWrongAndWhatIsLeft) {
  const std::string sound = testing::twoImageFile565();
  std::string shifted = sound;
  shifted[14] = 24;  // image 1 at 24 instead of 26
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> summary;
  };
  const Case cases[] = {
      {"empty",
       "",
       {"the format flag and image count need bytes 0 to 5, but the file is 0 bytes long"}},
      {"five bytes",
       sound.substr(0, 5),
       {"the format flag and image count need bytes 0 to 5, but the file is 5 bytes long"}},
      {"unknown flag", imageFile(7, {}, ""), {"its format flag is 7, neither 1 (565) nor 0 (555)"}},
      {"table cut after one entry",
       sound.substr(0, 17),
       {"the header table of 2 entries needs bytes 0 to 21, but the file is 17 bytes long",
        "needs bytes 22 to 25, all past the end of the file [0]"}},
      {"last pixel cut in half",
       sound.substr(0, 29),
       {"it is 29 bytes long, but 2 images of 4 pixels take 30 bytes", "ok [2]",
        "needs bytes 26 to 29, 1 past the end of the file [1]"}},
      {"a byte too many",
       sound + '\0',
       {"it is 31 bytes long, but 2 images of 4 pixels take 30 bytes", "ok [2]", "ok [2]"}},
      {"offset off the running sum", shifted, {"ok [2]", "offset should be 26 [2]"}},
      {"both at once",
       imageFile(1, {{14, 1, 1}, {25, 2, 1}}, "\1\1\2\2"),
       {"it is 26 bytes long, but 2 images of 3 pixels take 28 bytes", "offset should be 22 [1]",
        "offset should be 24; needs bytes 25 to 28, 3 past the end of the file [0]"}},
      {"one image of one pixel",
       imageFile(1, {{14, 1, 1}}, "\1"),
       {"it is 15 bytes long, but 1 image of 1 pixel takes 16 bytes",
        "needs bytes 14 to 15, 1 past the end of the file [0]"}},
  };
  for (const Case& c : cases) {
    const FileReport report = inspect(c.bytes);
    EXPECT_EQ(summary(report), c.summary) << c.name;
    EXPECT_FALSE(report.isSound()) << c.name;
  }
}

TEST(ImageReaderTest, ImagesWithoutPixelsTheLastAtTheEndOfTheFile) {
  const FileReport report = inspect(imageFile(0, {{30, 0, 5}, {30, 1, 1}, {32, 9, 0}}, "\1\1"));
  EXPECT_EQ(summary(report), (std::vector<std::string>{"ok [0]", "ok [1]", "ok [0]"}));
  EXPECT_TRUE(report.isSound());
}

TEST(ImageReaderTest, LargestTableWithoutPixels) {
  const std::vector<ImageHeader> headers(65535, ImageHeader{524286, 0, 0});
  const FileReport report = inspect(imageFile(1, headers, ""));
  EXPECT_EQ(report.images.size(), 65535u);
  EXPECT_TRUE(report.isSound());
}

}  // namespace
}  // namespace zendrel
