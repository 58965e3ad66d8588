// Reading sprite files: the header table, the damage checks and the images.
#include "formats/sprite_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/report_summary.h"
#include "tests/sprite_files.h"

namespace zendrel {
namespace {

using testing::headerTable;
using testing::packedSprite;

Status readTable(const std::string& bytes, std::vector<ImageHeader>& headers) {
  std::istringstream in(bytes);
  return readHeaderTable(in, headers);
}

// Reads the table and every image of `bytes`.
PixelList readAll(const std::string& bytes, PixelFormat format) {
  std::istringstream in(bytes);
  std::vector<ImageHeader> headers;
  EXPECT_TRUE(readHeaderTable(in, headers).isOk());
  PixelList pixels;
  std::uint64_t position = kUnknownPosition;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    EXPECT_TRUE(readImage(in, position, k, headers[k], format, pixels).isOk());
  }
  return pixels;
}

const std::string kTwelveBytes("\x01\x00\x0A\x00\x00\x00\x02\x00\x01\x00\x00\xFF", 12);

TEST(SpriteReaderTest, TwelveByteFileInBothFormats) {
  std::vector<ImageHeader> headers;
  ASSERT_TRUE(readTable(kTwelveBytes, headers).isOk());
  EXPECT_EQ(headers, (std::vector<ImageHeader>{{10, 2, 1}}));
  EXPECT_EQ(readAll(kTwelveBytes, PixelFormat::Rgb565), (PixelList{0x0000, 0xFFFF}));
  EXPECT_EQ(readAll(kTwelveBytes, PixelFormat::Rgb555), (PixelList{0x0000, 0x7FFF}));
}

TEST(SpriteReaderTest, TablesThatFitTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t count;
  };
  std::vector<ImageHeader> zeroSized(65535, ImageHeader{0xFFFFFFFF, 0, 7});
  const Case cases[] = {
      {"count 0 in a 2-byte file", std::string("\0\0", 2), 0},
      {"count 0 with bytes after it", std::string("\0\0\x05\x06\x07", 5), 0},
      {"count bytes 01 02 mean 513", headerTable(std::vector<ImageHeader>(513)), 513},
      {"65535 images without pixels", headerTable(zeroSized), 65535},
  };
  for (const Case& c : cases) {
    std::vector<ImageHeader> headers;
    EXPECT_TRUE(readTable(c.bytes, headers).isOk()) << c.name;
    EXPECT_EQ(headers.size(), c.count) << c.name;
  }
}

TEST(SpriteReaderTest, DamageIsFoundBeforeAnyImageIsRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string detail;
  };
  std::string twoOfThree = headerTable({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}).substr(0, 18);
  const Case cases[] = {
      {"empty file", "", "the image count needs bytes 0 to 1, but the file is 0 bytes long"},
      {"one byte", "\x05", "the image count needs bytes 0 to 1, but the file is 1 byte long"},
      {"table shorter than its count", twoOfThree,
       "the header table of 3 entries needs bytes 0 to 25, but the file is 18 bytes long"},
      {"last index byte missing", kTwelveBytes.substr(0, 11),
       "image 0 needs bytes 10 to 11, but the file is 11 bytes long"},
      {"offset at the end of the file", headerTable({{10, 1, 1}}),
       "image 0 needs bytes 10 to 10, but the file is 10 bytes long"},
      {"offset of 2^31 is a position, not a negative seek", headerTable({{0x80000000, 1, 1}}),
       "image 0 needs bytes 2147483648 to 2147483648, but the file is 10 bytes long"},
      {"largest image at the largest offset", headerTable({{0xFFFFFFFF, 65535, 65535}}),
       "image 0 needs bytes 4294967295 to 8589803519, but the file is 10 bytes long"},
      {"second image past the end", headerTable({{0, 2, 1}, {17, 2, 1}}),
       "image 1 needs bytes 17 to 18, but the file is 18 bytes long"},
  };
  for (const Case& c : cases) {
    std::vector<ImageHeader> headers;
    const Status status = readTable(c.bytes, headers);
    EXPECT_EQ(status.code(), Status::Code::Damaged) << c.name;
    EXPECT_EQ(status.detail(), c.detail) << c.name;
    EXPECT_TRUE(headers.empty()) << c.name;
  }
}

TEST(SpriteReaderTest, ImagesWithoutPixelsMayPointAnywhere) {
  std::string bytes = headerTable({{0xFFFFFFFF, 0, 9}, {0x80000000, 9, 0}, {26, 1, 1}});
  bytes += '\x0B';
  EXPECT_EQ(readAll(bytes, PixelFormat::Rgb565), (PixelList{0x1041}));
}

TEST(SpriteReaderTest, ImagesAreReadFromTheirOwnOffsets) {
  // Image 0 lies in the header table itself (its first bytes are the count
  // 04 00), images 1 and 2 share their bytes, and image 3 lies before them.
  std::string bytes = headerTable({{0, 2, 1}, {35, 2, 1}, {35, 2, 1}, {34, 1, 1}});
  bytes += std::string("\x0B\x0C\x0D", 3);
  const PixelList expected = {palette565[4],  palette565[0],  palette565[12], palette565[13],
                              palette565[12], palette565[13], palette565[11]};
  EXPECT_EQ(readAll(bytes, PixelFormat::Rgb565), expected);
}

TEST(SpriteReaderTest, EveryByteValueSelectsItsOwnEntry) {
  std::string indices;
  for (int i = 0; i < 256; ++i) indices += static_cast<char>(i);
  const std::string bytes = packedSprite({{16, 16, indices}});
  const PixelList p555 = readAll(bytes, PixelFormat::Rgb555);
  EXPECT_EQ(PixelList(palette555.begin(), palette555.end()), p555);
}

TEST(SpriteReaderTest, LargeImagesKeepEveryPixelInOrder) {
  // 101 x 83 = 8383 pixels: more than two of the blocks images are converted
  // in, the last one partly filled.
  std::string indices;
  PixelList expected;
  for (int i = 0; i < 101 * 83; ++i) {
    indices += static_cast<char>(i * 7 % 251);
    expected.push_back(palette565[i * 7 % 251]);
  }
  EXPECT_EQ(readAll(packedSprite({{101, 83, indices}}), PixelFormat::Rgb565), expected);
}

TEST(SpriteReaderTest, ReadImageAppendsToWhatTheListHolds) {
  std::istringstream in(kTwelveBytes);
  PixelList pixels = {7};
  std::uint64_t position = kUnknownPosition;
  ASSERT_TRUE(readImage(in, position, 0, {10, 1, 2}, PixelFormat::Rgb565, pixels).isOk());
  EXPECT_EQ(pixels, (PixelList{7, 0x0000, 0xFFFF}));
  EXPECT_EQ(position, 12u);
}

TEST(SpriteReaderTest, ShortReadIsDamageAndAppendsNothing) {
  // The table was checked against a longer file than the one now read.
  std::istringstream in(kTwelveBytes.substr(0, 11));
  PixelList pixels;
  std::uint64_t position = kUnknownPosition;
  const Status status = readImage(in, position, 4, {10, 2, 1}, PixelFormat::Rgb565, pixels);
  EXPECT_EQ(status.code(), Status::Code::Damaged);
  EXPECT_EQ(status.detail(),
            "image 4: only 1 byte of its 2 could be read; the file changed while it was read");
  EXPECT_TRUE(pixels.empty());
}

FileReport inspect(const std::string& bytes) {
  std::istringstream in(bytes);
  FileReport report;
  EXPECT_TRUE(inspectSpriteFile(in, report).isOk());
  return report;
}

TEST(SpriteReaderTest, InspectionOfASoundFile) {
  const FileReport report = inspect(testing::twoImageSprite());
  EXPECT_EQ(report.kind, FileKind::Sprite);
  EXPECT_EQ(report.fileSize, 22u);
  EXPECT_EQ(report.imageCount, 2);
  EXPECT_EQ(report.formatFlag, std::nullopt);
  ASSERT_EQ(report.images.size(), 2u);
  EXPECT_EQ(report.images[1].header, (ImageHeader{20, 1, 2}));
  EXPECT_EQ(testing::summary(report), (std::vector<std::string>{"ok [2]", "ok [2]"}));
  EXPECT_TRUE(report.isSound());
}

// Inspection keeps what the checking reader refuses: every entry that lies
// in the file, and every image as far as its bytes go.
TEST(SpriteReaderTest, InspectionOfDamagedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> summary;
  };
  const Case cases[] = {
      {"empty file", "", {"the image count needs bytes 0 to 1, but the file is 0 bytes long"}},
      {"table cut after two entries",
       headerTable({{0, 1, 1}, {0, 2, 1}, {0, 0, 0}}).substr(0, 18),
       {"the header table of 3 entries needs bytes 0 to 25, but the file is 18 bytes long",
        "ok [1]", "ok [2]"}},
      {"last index byte missing",
       kTwelveBytes.substr(0, 11),
       {"needs bytes 10 to 11, 1 past the end of the file [1]"}},
      {"image beyond the end, then one without pixels",
       headerTable({{0x80000000, 3, 1}, {0xFFFFFFFF, 0, 9}}),
       {"needs bytes 2147483648 to 2147483650, all past the end of the file [0]", "ok [0]"}},
  };
  for (const Case& c : cases) {
    const FileReport report = inspect(c.bytes);
    EXPECT_EQ(testing::summary(report), c.summary) << c.name;
    EXPECT_FALSE(report.isSound()) << c.name;
  }
}

}  // namespace
}  // namespace zendrel
