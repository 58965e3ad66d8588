// Reading image files back and checking them against their layout.
#include "formats/image_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/all_damage.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

using testing::appendLe32;
using testing::headerTable;

// An image file with `flag` and `headers`, followed by `pixelBytes`.
std::string imageFile(std::uint32_t flag, const std::vector<ImageHeader>& headers,
                      const std::string& pixelBytes) {
  std::string bytes;
  // headerTable supplies the count as well as the entries: one entry puts the pixels at 4 + 2 + 8
  // = 14, as the cases below use.
  appendLe32(bytes, flag);
  return bytes + headerTable(headers) + pixelBytes;
}

struct Reading {
  std::vector<std::string> damage;
  // One value for each entry read, so a table cut short yields fewer values than the count.
  std::vector<std::uint64_t> presentPixels;  // of each entry inside the file
  std::optional<std::uint32_t> flag;
};

Reading read(const std::string& bytes) {
  std::istringstream in(bytes);
  ImageReader reader(in);
  testing::AllDamage damage;
  // Damage is reported, not returned, so readTable succeeds even for every damaged case here.
  EXPECT_TRUE(reader.readTable(damage).isOk());
  Reading reading{damage.lines, {}, reader.formatFlag()};
  for (const ImageHeader& header : reader.headers()) {
    reading.presentPixels.push_back(reader.presentPixels(header));
  }
  return reading;
}

TEST(ImageReaderTest, FormatFlagsBothWays) {
  EXPECT_EQ(formatOfFlag(1), PixelFormat::Rgb565);
  EXPECT_EQ(formatOfFlag(0), PixelFormat::Rgb555);
  EXPECT_EQ(formatOfFlag(2), std::nullopt);
  EXPECT_EQ(formatOfFlag(0x100), std::nullopt);
  EXPECT_EQ(formatFlag(PixelFormat::Rgb565), 1u);
  EXPECT_EQ(formatFlag(PixelFormat::Rgb555), 0u);
}

TEST(ImageReaderTest, SoundFilesInBothFormats) {
  for (const std::string& bytes : {testing::twoImageFile565(), testing::twoImageFile555()}) {
    std::istringstream in(bytes);
    ImageReader reader(in);
    testing::AllDamage damage;
    ASSERT_TRUE(reader.readTable(damage).isOk());
    EXPECT_TRUE(damage.lines.empty());
    // 6 + 8 × 2 + 2 × (2 + 2) = 30 bytes; image 1's offset 26 is 22 plus the 2 pixels of image 0,
    // two bytes each.
    EXPECT_EQ(reader.fileSize(), 30u);
    EXPECT_EQ(reader.imageCount(), 2);
    EXPECT_EQ(reader.headers(), (std::vector<ImageHeader>{{22, 2, 1}, {26, 1, 2}}));
    // The flag is little-endian, so byte 0 holds its low byte.
    EXPECT_EQ(reader.formatFlag(), bytes[0] == 1 ? 1u : 0u);
  }
}

TEST(ImageReaderTest, WhatIsWrongAndWhatIsLeft) {
  const std::string sound = testing::twoImageFile565();
  std::string shifted = sound;
  // Byte 14 is the low byte of entry 1's offset (6 + 8). At 24 its pixels, bytes 24 to 27, still
  // lie inside the 30 bytes, so only the offset is reported.
  shifted[14] = 24;  // image 1 at 24 instead of 26
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> damage;
    std::vector<std::uint64_t> presentPixels;
  };
  const Case cases[] = {
      {"empty",
       "",
       {"the format flag and image count need bytes 0 to 5, but the file is 0 bytes long"},
       {}},
      {"five bytes",
       sound.substr(0, 5),
       {"the format flag and image count need bytes 0 to 5, but the file is 5 bytes long"},
       {}},
      {"unknown flag",
       imageFile(7, {}, ""),
       {"its format flag is 7, neither 1 (565) nor 0 (555)"},
       {}},
      {"table cut after one entry",
       sound.substr(0, 17),
       {"the header table of 2 entries needs bytes 0 to 21, but the file is 17 bytes long",
        "image 0 needs bytes 22 to 25, but the file is 17 bytes long"},
       {0}},
      {"last pixel cut in half",
       sound.substr(0, 29),
       {"image 1 needs bytes 26 to 29, but the file is 29 bytes long",
        "it is 29 bytes long, but 2 images of 4 pixels take 30 bytes"},
       {2, 1}},
      {"a byte too many",
       sound + '\0',
       {"it is 31 bytes long, but 2 images of 4 pixels take 30 bytes"},
       {2, 2}},
      {"offset off the running sum", shifted, {"image 1 offset should be 26"}, {2, 2}},
      {"both at once",
       imageFile(1, {{14, 1, 1}, {25, 2, 1}}, "\1\1\2\2"),
       {"image 0 offset should be 22", "image 1 offset should be 24",
        "image 1 needs bytes 25 to 28, but the file is 26 bytes long",
        "it is 26 bytes long, but 2 images of 3 pixels take 28 bytes"},
       {1, 0}},
      {"one image of one pixel",
       imageFile(1, {{14, 1, 1}}, "\1"),
       {"image 0 needs bytes 14 to 15, but the file is 15 bytes long",
        "it is 15 bytes long, but 1 image of 1 pixel takes 16 bytes"},
       {0}},
  };
  for (const Case& c : cases) {
    const Reading reading = read(c.bytes);
    EXPECT_EQ(reading.damage, c.damage) << c.name;
    EXPECT_EQ(reading.presentPixels, c.presentPixels) << c.name;
  }
}

TEST(ImageReaderTest, ImagesWithoutPixelsTheLastAtTheEndOfTheFile) {
  // The table ends at 6 + 24 = 30 and the file at 32. The second image takes bytes 30 and 31. The
  // images without pixels at 30 and 32 need no bytes, so the last may sit at the end of the file.
  const Reading reading = read(imageFile(0, {{30, 0, 5}, {30, 1, 1}, {32, 9, 0}}, "\1\1"));
  EXPECT_TRUE(reading.damage.empty());
  EXPECT_EQ(reading.presentPixels, (std::vector<std::uint64_t>{0, 1, 0}));
}

TEST(ImageReaderTest, LargestTableWithoutPixels) {
  // 6 + 8 × 65535 = 524286, the table end and the file size, so every entry lies inside the file
  // and every offset is right.
  const std::vector<ImageHeader> headers(65535, ImageHeader{524286, 0, 0});
  const Reading reading = read(imageFile(1, headers, ""));
  EXPECT_EQ(reading.presentPixels.size(), 65535u);
  EXPECT_TRUE(reading.damage.empty());
}

}  // namespace
}  // namespace zendrel
