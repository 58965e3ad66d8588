// The whole conversion on in-memory streams.
#include "app/convert.h"

#include <gtest/gtest.h>

#include <sstream>

#include "colour/palette.h"
#include "tests/sprite_files.h"

namespace zendrel {
namespace {

using testing::headerTable;
using testing::packedSprite;

Status convert(const std::string& sprite, PixelFormat format, std::string& image) {
  std::istringstream in(sprite);
  std::ostringstream out;
  Status status = convertSprite(in, out, format);
  image = out.str();
  return status;
}

TEST(ConvertTest, TwoImageExampleInBothFormats) {
  std::string image;
  ASSERT_TRUE(convert(testing::twoImageSprite(), PixelFormat::Rgb565, image).isOk());
  EXPECT_EQ(image, testing::twoImageFile565());
  ASSERT_TRUE(convert(testing::twoImageSprite(), PixelFormat::Rgb555, image).isOk());
  EXPECT_EQ(image, testing::twoImageFile555());
}

TEST(ConvertTest, EmptyTableGivesSixBytes) {
  std::string image;
  ASSERT_TRUE(convert(std::string("\0\0", 2), PixelFormat::Rgb565, image).isOk());
  EXPECT_EQ(image, std::string("\x01\0\0\0\0\0", 6));
}

TEST(ConvertTest, OffsetsFollowPixelCountsNotSpriteOffsets) {
  // Images stored in reverse order, one without pixels between them.
  std::string sprite = headerTable({{27, 2, 2}, {0, 0, 7}, {26, 1, 1}});
  sprite += std::string("\x0B\x0C\x0D\x0E\x0F", 5);
  std::string image;
  ASSERT_TRUE(convert(sprite, PixelFormat::Rgb565, image).isOk());
  std::string expected("\x01\0\0\0", 4);
  expected += headerTable({{30, 2, 2}, {38, 0, 7}, {38, 1, 1}});
  for (int index : {12, 13, 14, 15, 11}) testing::appendLe16(expected, palette565[index]);
  EXPECT_EQ(image, expected);
}

TEST(ConvertTest, FailuresWriteNothing) {
  struct Case {
    const char* name;
    std::string sprite;
    Status::Code code;
  };
  const Case cases[] = {
      {"empty file", "", Status::Code::Damaged},
      {"image past the end", packedSprite({{2, 2, "abc"}}), Status::Code::Damaged},
  };
  for (const Case& c : cases) {
    std::string image;
    EXPECT_EQ(convert(c.sprite, PixelFormat::Rgb565, image).code(), c.code) << c.name;
    EXPECT_TRUE(image.empty()) << c.name;
  }
}

}  // namespace
}  // namespace zendrel
