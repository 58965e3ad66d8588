// Laying out and writing sprite files, and reading them back.
#include "formats/sprite_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "formats/sprite_reader.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

std::string written(const std::vector<IndexedImage>& images) {
  std::vector<ImageHeader> headers;
  EXPECT_TRUE(planSpriteHeaders(images, headers).isOk());
  MemorySink out;
  EXPECT_TRUE(writeSpriteFile(out, headers, images).isOk());
  EXPECT_EQ(out.reserved(), out.bytes().size());  // said at first
  return out.bytes();
}

TEST(SpriteWriterTest, ImagesFollowTheTableInOrder) {
  EXPECT_EQ(written({}), std::string("\0\0", 2));
  EXPECT_EQ(written({{2, 1, {1, 11}}, {1, 2, {0, 1}}}), testing::twoImageSprite());
  EXPECT_EQ(written({{0, 7, {}}, {1, 1, {9}}}),
            testing::headerTable({{18, 0, 7}, {18, 1, 1}}) + "\x09");
}

TEST(SpriteWriterTest, WhatItWritesIsASoundSpriteFile) {
  std::istringstream sound(written({{3, 2, {1, 2, 3, 4, 5, 6}}, {0, 0, {}}}));
  EXPECT_TRUE(isSpriteFile(sound));
  for (const std::string& other :
       {testing::twoImageSprite().substr(0, 21),
        testing::headerTable({{0, 1, 1}, {0, 1, 1}}).substr(0, 10), std::string("x")}) {
    std::istringstream in(other);
    EXPECT_FALSE(isSpriteFile(in)) << ::testing::PrintToString(other);
  }
}

// An image file reads as a sound sprite file (its flag is a count of 0 or 1
// and its first entry an image without pixels); the packer never replaces one.
TEST(SpriteWriterTest, ImageFilesAreNotTakenForSpriteFiles) {
  for (const std::string& image : {testing::twoImageFile565(), testing::twoImageFile555()}) {
    std::istringstream asSprite(image);
    EXPECT_TRUE(isSpriteFile(asSprite));
    std::istringstream asOutput(image);
    EXPECT_FALSE(spriteFileKind().holds(asOutput));
  }
  std::istringstream sprite(testing::twoImageSprite());
  EXPECT_TRUE(spriteFileKind().holds(sprite));
}

// The last image may start at byte 4,294,967,295 and no later; images of
// no pixels at the end take no room, so they all start there.
TEST(SpriteWriterTest, PlanRefusesWhatTheFormatCannotHold) {
  std::vector<IndexedImage> images(3);
  images[0] = {65535, 65535, {}};  // sizes only: the plan reads no pixels
  images[1] = {65522, 2, {}};      // 26 + 65535 × 65535 + 65522 × 2 = 4,294,967,295
  std::vector<ImageHeader> headers;
  ASSERT_TRUE(planSpriteHeaders(images, headers).isOk());
  EXPECT_EQ(headers[2].offset, 4294967295u);

  images[1].width += 1;
  Status status = planSpriteHeaders(images, headers);
  EXPECT_EQ(status.code(), Status::Code::TooLarge);
  EXPECT_EQ(status.detail(),
            "image 2 would start at byte 4294967297, past the last offset a sprite file can hold "
            "(4294967295)");
  EXPECT_TRUE(headers.empty());

  status = planSpriteHeaders(std::vector<IndexedImage>(65536), headers);
  EXPECT_EQ(status.detail(), "65536 images, more than the 65535 a sprite file can hold");
  EXPECT_TRUE(planSpriteHeaders(std::vector<IndexedImage>(65535), headers).isOk());
}

}  // namespace
}  // namespace zendrel
