// Reading and writing image lists.
#include "formats/image_list.h"

#include <gtest/gtest.h>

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
  for (const std::string line : {"empty 3x4", "empty 3x", "empty x0", "empty 0x65536", "empty 0X7",
                                 "empty -0x7", "empty 0x7 ", "empty  0x7"}) {
    std::vector<ListedImage> images = {{"kept.png", 0, 0}};
    const Status status = parseImageList("a.png\n" + line + "\n", images);
    EXPECT_EQ(status.code(), Status::Code::Damaged) << line;
    EXPECT_EQ(status.detail(),
              "line 2: \"" + line + "\" is no image without pixels (empty WxH, W or H 0)");
    EXPECT_EQ(images.size(), 1u) << "left as it was";
  }
}

}  // namespace
}  // namespace zendrel
