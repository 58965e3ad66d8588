// The whole conversion on a sprite file in memory.
#include "app/convert.h"

#include <gtest/gtest.h>

#include <sstream>

#include "colour/palette.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

using testing::headerTable;

// Converts `sprite` from memory and copies whatever reached the sink into `image`, even on
// failure, so a test can check that a refused conversion wrote nothing at all.
Status convert(const std::string& sprite, PixelFormat format, std::string& image) {
  std::istringstream in(sprite);
  MemorySink out;
  Status status = convertSprite(in, out, format);
  image = out.bytes();
  return status;
}

TEST(ConvertTest, TwoImageExampleInBothFormats) {
  std::string image;
  ASSERT_TRUE(convert(testing::twoImageSprite(), PixelFormat::Rgb565, image).isOk());
  EXPECT_EQ(image, testing::twoImageFile565());
  ASSERT_TRUE(convert(testing::twoImageSprite(), PixelFormat::Rgb555, image).isOk());
  EXPECT_EQ(image, testing::twoImageFile555());
}

TEST(ConvertTest, OffsetsFollowPixelCountsNotSpriteOffsets) {
  // Images stored in reverse order, one without pixels between them.
  std::string sprite = headerTable({{27, 2, 2}, {0, 0, 7}, {26, 1, 1}});
  sprite += std::string("\x0B\x0C\x0D\x0E\x0F", 5);
  std::string image;
  ASSERT_TRUE(convert(sprite, PixelFormat::Rgb565, image).isOk());
  std::string expected("\x01\0\0\0", 4);
  // Offsets are recomputed in table order from pixel counts: after 4 + 2 + 3 × 8 = 30 header
  // bytes, the 2 × 2 image sits at 30 and takes 4 × 2 = 8 bytes, so the empty image and the 1 × 1
  // image both start at 38.
  expected += headerTable({{30, 2, 2}, {38, 0, 7}, {38, 1, 1}});
  // Pixel values follow table order, not sprite order: first the four indices of image 0, then the
  // one index of image 2, which came first in the sprite file.
  for (int index : {12, 13, 14, 15, 11}) testing::appendLe16(expected, palette565[index]);
  EXPECT_EQ(image, expected);
}

// Every strict prefix of the sprite file, the empty one included, must fail as Damaged with the
// sink left empty; the whole file must still convert afterwards.
TEST(ConvertTest, SpriteFileCutAtEveryLengthIsRefusedWithNothingWritten) {
  const std::string sprite = testing::fourImageSprite();
  for (std::size_t length = 0; length < sprite.size(); ++length) {
    std::string written;
    EXPECT_EQ(convert(sprite.substr(0, length), PixelFormat::Rgb565, written).code(),
              Status::Code::Damaged)
        << length;
    EXPECT_TRUE(written.empty()) << length;
  }
  std::string written;
  ASSERT_TRUE(convert(sprite, PixelFormat::Rgb565, written).isOk());
  EXPECT_EQ(written, testing::fourImageFile565());
}

}  // namespace
}  // namespace zendrel
