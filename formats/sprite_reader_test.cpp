// Reading sprite files: the header table, the damage checks and the images.
#include "formats/sprite_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/all_damage.h"
#include "tests/support/claimed_size_file.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

using testing::headerTable;
using testing::packedSprite;

Status readTable(const std::string& bytes, std::vector<ImageHeader>& headers) {
  std::istringstream in(bytes);
  SpriteReader reader(in);
  return readHeaderTable(reader, headers);
}

// Every piece of damage the reader reports in `bytes`, in words.
std::vector<std::string> allDamage(const std::string& bytes) {
  std::istringstream in(bytes);
  SpriteReader reader(in);
  testing::AllDamage damage;
  EXPECT_TRUE(reader.readTable(damage).isOk());
  return damage.lines;
}

using Indices = std::vector<std::uint8_t>;

std::uint64_t pixelsOf(const std::vector<ImageHeader>& headers) {
  std::uint64_t pixels = 0;
  for (const ImageHeader& header : headers) pixels += header.pixelCount();
  return pixels;
}

// Reads the table and every image of `bytes`, one after another.
Indices readAll(const std::string& bytes) {
  std::istringstream in(bytes);
  SpriteReader reader(in);
  std::vector<ImageHeader> headers;
  EXPECT_TRUE(readHeaderTable(reader, headers).isOk());
  Indices indices(pixelsOf(headers));
  EXPECT_TRUE(reader.readImages(0, headers.size(), indices.data()).isOk());
  return indices;
}

const std::string kTwelveBytes("\x01\x00\x0A\x00\x00\x00\x02\x00\x01\x00\x00\xFF", 12);

TEST(SpriteReaderTest, TwelveByteFile) {
  std::vector<ImageHeader> headers;
  ASSERT_TRUE(readTable(kTwelveBytes, headers).isOk());
  EXPECT_EQ(headers, (std::vector<ImageHeader>{{10, 2, 1}}));
  EXPECT_EQ(readAll(kTwelveBytes), (Indices{0x00, 0xFF}));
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
    std::vector<ImageHeader> headers = {{1, 2, 3}};
    EXPECT_TRUE(readTable(c.bytes, headers).isOk()) << c.name;
    EXPECT_EQ(headers.size(), 1 + c.count) << c.name << ": appended after what the list held";
    EXPECT_TRUE(allDamage(c.bytes).empty()) << c.name;
  }
}

// The reader reports every piece of damage in file order; the conversion's
// readHeaderTable refuses the file at the first, with nothing appended.
TEST(SpriteReaderTest, DamageIsFoundBeforeAnyImageIsRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> damage;
  };
  std::string twoOfThree = headerTable({{0, 1, 1}, {0, 2, 1}, {0, 0, 0}}).substr(0, 18);
  const Case cases[] = {
      {"empty file", "", {"the image count needs bytes 0 to 1, but the file is 0 bytes long"}},
      {"one byte", "\x05", {"the image count needs bytes 0 to 1, but the file is 1 byte long"}},
      {"table shorter than its count",
       twoOfThree,
       {"the header table of 3 entries needs bytes 0 to 25, but the file is 18 bytes long"}},
      {"table of one entry cut",
       headerTable({{0, 0, 0}}).substr(0, 9),
       {"the header table of 1 entry needs bytes 0 to 9, but the file is 9 bytes long"}},
      {"last index byte missing",
       kTwelveBytes.substr(0, 11),
       {"image 0 needs bytes 10 to 11, but the file is 11 bytes long"}},
      {"offset at the end of the file",
       headerTable({{10, 1, 1}}),
       {"image 0 needs bytes 10 to 10, but the file is 10 bytes long"}},
      {"offset of 2^31 is a position, not a negative seek",
       headerTable({{0x80000000, 1, 1}}),
       {"image 0 needs bytes 2147483648 to 2147483648, but the file is 10 bytes long"}},
      {"largest image at the largest offset",
       headerTable({{0xFFFFFFFF, 65535, 65535}}),
       {"image 0 needs bytes 4294967295 to 8589803519, but the file is 10 bytes long"}},
      {"two images past the end, one without pixels between them",
       headerTable({{26, 2, 1}, {0xFFFFFFFF, 0, 9}, {18, 9, 1}}),
       {"image 0 needs bytes 26 to 27, but the file is 26 bytes long",
        "image 2 needs bytes 18 to 26, but the file is 26 bytes long"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allDamage(c.bytes), c.damage) << c.name;
    std::vector<ImageHeader> headers;
    const Status status = readTable(c.bytes, headers);
    EXPECT_EQ(status.code(), Status::Code::Damaged) << c.name;
    EXPECT_EQ(status.detail(), c.damage.front()) << c.name;
    EXPECT_TRUE(headers.empty()) << c.name;
  }
}

TEST(SpriteReaderTest, ImagesWithoutPixelsMayPointAnywhere) {
  // Also between two images whose bytes follow one another.
  std::string bytes = headerTable(
      {{0xFFFFFFFF, 0, 9}, {0x80000000, 9, 0}, {42, 1, 1}, {0xFFFFFFF0, 0, 0}, {43, 2, 1}});
  bytes += std::string("\x0B\x0C\x0D", 3);
  EXPECT_EQ(readAll(bytes), (Indices{0x0B, 0x0C, 0x0D}));
}

TEST(SpriteReaderTest, ImagesAreReadFromTheirOwnOffsets) {
  // Image 0 lies in the header table itself (its first bytes are the count
  // 04 00), images 1 and 2 share their bytes, and image 3 lies before them.
  std::string bytes = headerTable({{0, 2, 1}, {35, 2, 1}, {35, 2, 1}, {34, 1, 1}});
  bytes += std::string("\x0B\x0C\x0D", 3);
  EXPECT_EQ(readAll(bytes), (Indices{4, 0, 12, 13, 12, 13, 11}));
}

TEST(SpriteReaderTest, LargeImagesKeepEveryPixelInOrder) {
  // 101 x 83 = 8383 pixels of every byte value.
  std::string indices;
  Indices expected;
  for (int i = 0; i < 101 * 83; ++i) {
    indices += static_cast<char>(i * 7 % 256);
    expected.push_back(static_cast<std::uint8_t>(i * 7 % 256));
  }
  EXPECT_EQ(readAll(packedSprite({{101, 83, indices}})), expected);
}

TEST(SpriteReaderTest, ReadImagesFillsOnlyTheirOwnPixels) {
  std::istringstream in(kTwelveBytes);
  SpriteReader reader(in);
  std::vector<ImageHeader> headers;
  ASSERT_TRUE(readHeaderTable(reader, headers).isOk());
  Indices indices = {7, 7, 7, 7};
  ASSERT_TRUE(reader.readImages(0, 1, indices.data() + 1).isOk());
  EXPECT_EQ(indices, (Indices{7, 0x00, 0xFF, 7}));
}

// A file that yields fewer bytes than its size said (it shrank while it was
// read) fails to be read wherever the read comes up short.
TEST(SpriteReaderTest, AFileShorterThanItsSizeFailsToBeRead) {
  const std::string sound = testing::twoImageSprite();  // 22 bytes: table 0-17, images 18-21
  struct Case {
    std::size_t readable;
    std::string detail;
  };
  const Case cases[] = {
      {1,
       "the image count: only 1 byte of its 2 could be read; the file changed while it was read"},
      {9,
       "the header table: only 7 bytes of its 16 could be read; the file changed while it was "
       "read"},
      // The two images follow one another and are read in one request; the
      // failure names the image cut short, as reading each alone would.
      {19, "image 0: only 1 byte of its 2 could be read; the file changed while it was read"},
      {20, "image 1: only 0 bytes of its 2 could be read; the file changed while it was read"},
      {21, "image 1: only 1 byte of its 2 could be read; the file changed while it was read"},
  };
  for (const Case& c : cases) {
    testing::ClaimedSizeFile file(sound.data(), c.readable, sound.size());
    std::istream in(&file);
    SpriteReader reader(in);
    std::vector<ImageHeader> headers;
    Status status = readHeaderTable(reader, headers);
    if (status.isOk()) {
      Indices indices(4);
      status = reader.readImages(0, headers.size(), indices.data());
    }
    EXPECT_EQ(status.code(), Status::Code::IoError) << c.readable;
    EXPECT_EQ(status.detail(), c.detail);
  }
}

TEST(SpriteReaderTest, PresentPixelsOfImagesCutShort) {
  const std::string bytes = headerTable({{18, 2, 2}, {30, 3, 1}}) + "abc";  // 21 bytes
  std::istringstream in(bytes);
  SpriteReader reader(in);
  testing::AllDamage damage;
  ASSERT_TRUE(reader.readTable(damage).isOk());
  EXPECT_EQ(reader.presentPixels(reader.headers()[0]), 3u);
  EXPECT_EQ(reader.presentPixels(reader.headers()[1]), 0u);
}

}  // namespace
}  // namespace zendrel
