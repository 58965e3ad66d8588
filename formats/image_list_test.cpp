// Reading and writing image lists.
#include "formats/image_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace zendrel {
namespace {

TEST(ImageListTest, PathsAndImagesWithoutPixels) {
  std::vector<ListedImage> images;
  ASSERT_TRUE(parseImageList("0000.png\r\n\nempty 0x7\nsub/b c.png\nempty 65535x0", images).isOk());
  const std::vector<ListedImage> expected = {
      {"0000.png", 0, 0}, {"", 0, 7}, {"sub/b c.png", 0, 0}, {"", 65535, 0}};
  EXPECT_EQ(images, expected);
  for (const ListedImage& image : expected) {
    std::vector<ListedImage> again;
    ASSERT_TRUE(parseImageList(imageListLine(image), again).isOk());
    EXPECT_EQ(again, std::vector<ListedImage>{image});
  }
}

TEST(ImageListTest, EmptyLinesThatAreNoImageWithoutPixels) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"empty 3x4", "has pixels (an image without them is W or H 0)"},
      {"empty 0x65536", "has a side of more than 65535 pixels"},
      {"empty 65536x1", "has a side of more than 65535 pixels"},
      {"empty 3x", "is not \"empty WxH\""},
      {"empty x0", "is not \"empty WxH\""},
      {"empty 0X7", "is not \"empty WxH\""},
      {"empty -0x7", "is not \"empty WxH\""},
      {"empty  0x7", "is not \"empty WxH\""},
  };
  for (const Case& c : cases) {
    std::vector<ListedImage> images = {{"kept.png", 0, 0}};
    const Status status = parseImageList("a.png\n" + std::string(c.line) + "\n", images);
    EXPECT_EQ(status.code(), Status::Code::Damaged) << c.line;
    EXPECT_EQ(status.detail(), "line 2: \"" + std::string(c.line) + "\" " + c.why);
    EXPECT_EQ(images.size(), 1u) << "left as it was";
  }
}

// What an editor adds and the eye does not see is no part of a line.
TEST(ImageListTest, ByteOrderMarkAndTrailingBlanksAreNoPartOfALine) {
  std::vector<ListedImage> images;
  ASSERT_TRUE(parseImageList("\xEF\xBB\xBF"
                             "a.png  \nempty 0x7\t\r\nb c.png \r\n",
                             images)
                  .isOk());
  EXPECT_EQ(images, (std::vector<ListedImage>{{"a.png", 0, 0}, {"", 0, 7}, {"b c.png", 0, 0}}));
}

// A list longer than a sprite file can hold is refused as soon as that is
// known, whatever follows.
TEST(ImageListTest, MoreImagesThanASpriteFileHolds) {
  std::string text;
  for (int k = 0; k < 65535; ++k) text += "a.png\n";
  std::vector<ListedImage> images;
  ASSERT_TRUE(parseImageList(text, images).isOk());
  EXPECT_EQ(images.size(), 65535u);
  const Status status = parseImageList(text + "b.png\n" + std::string(1000, '\0'), images);
  EXPECT_EQ(status.code(), Status::Code::TooLarge);
  EXPECT_EQ(status.detail(), "it names more than the 65535 images a sprite file can hold");
}

// Telling whether an existing file may be replaced by a list reads no more
// than a list can hold: a line no longer than a path, no more lines than a
// sprite file has images.
TEST(ImageListTest, TheKindCheckReadsOnlyWhatAListCanHold) {
  // Bytes made on demand, counting how many were read.
  class Endless : public std::streambuf {
   public:
    explicit Endless(std::string pattern) : pattern_(std::move(pattern)) {}
    std::size_t read = 0;

   protected:
    int_type underflow() override {
      setg(pattern_.data(), pattern_.data(), pattern_.data() + pattern_.size());
      read += pattern_.size();
      return traits_type::to_int_type(pattern_[0]);
    }

   private:
    std::string pattern_;
  };
  const OutputKind kind = imageListKind();
  for (const std::string& pattern : {std::string(4096, 'x'), std::string("a.png\n")}) {
    Endless bytes(pattern);
    std::istream in(&bytes);
    EXPECT_FALSE(kind.holds(in)) << pattern.substr(0, 6);
    EXPECT_LE(bytes.read, 65536u * 8) << pattern.substr(0, 6);
  }
  for (const char* list : {"0.png\nempty 0x5\n2.png\n", "", "a.png", "\n\nb.png \r\n"}) {
    std::istringstream in(list);
    EXPECT_TRUE(kind.holds(in)) << list;
  }
  for (const char* other : {"notes\n", "a.png\nempty 3x3\n", "a.PNG\n"}) {
    std::istringstream in(other);
    EXPECT_FALSE(kind.holds(in)) << other;
  }
}

}  // namespace
}  // namespace zendrel
