// Drawing contact sheets: pixels, colours, scale, background and marks.
#include "view/contact_sheet.h"

#include <gtest/gtest.h>

#include "tests/support/claimed_size_file.h"
#include "tests/support/inspected_file.h"
#include "tests/support/png_pixels.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

using testing::packedSprite;
using testing::Picture;

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kIndex11 = {16, 8, 8};    // 0x1041: red 2, green 2, blue 1
constexpr Rgb kIndex14 = {24, 36, 49};  // 0x1926: red 3, green 9, blue 6

// Draws the sheet of the file `bytes`, read as `kind`.
Picture draw(const std::string& bytes, FileKind kind, DisplayReading drawAs = {},
             std::uint64_t scale = 1, bool labels = false) {
  testing::InspectedFile file(bytes, kind);
  const FileReport& report = file.report();
  MemorySink png;
  EXPECT_TRUE(drawContactSheet(file.reader(), report, layOutSheet(report.images, scale, labels),
                               drawAs, scale, png)
                  .isOk());
  return testing::decodePng(png.bytes());
}

// The checkerboard: 8-pixel squares, light in the top left corner.
Rgb background(std::uint32_t x, std::uint32_t y) {
  return (x / 8 + y / 8) % 2 == 0 ? kCheckLight : kCheckDark;
}

// Image 0 is 2 × 1 with palette indices 1 and 11, image 1 is 1 × 2 with 0
// and 14; they stand at (6, 6) and (14, 6).
const std::string kSprite = packedSprite({{2, 1, "\x01\x0B"}, {1, 2, std::string("\x00\x0E", 2)}});

TEST(ContactSheetTest, PaletteColoursAtTheirPlaces) {
  const Picture sheet = draw(kSprite, FileKind::Sprite);
  ASSERT_EQ(sheet.width, 21u);
  ASSERT_EQ(sheet.height, 14u);
  EXPECT_EQ(sheet.at(6, 6), kWhite);
  EXPECT_EQ(sheet.at(7, 6), kIndex11);
  EXPECT_EQ(sheet.at(14, 6), kBlack);
  EXPECT_EQ(sheet.at(14, 7), kIndex14);
  for (auto [x, y] : {std::pair{0u, 0u},
                      {8u, 0u},
                      {5u, 6u},
                      {8u, 6u},
                      {6u, 7u},
                      {13u, 6u},
                      {15u, 7u},
                      {14u, 8u},
                      {20u, 13u}}) {
    EXPECT_EQ(sheet.at(x, y), background(x, y)) << x << "," << y;
  }
}

TEST(ContactSheetTest, SpriteFilesThroughThe555Palette) {
  const Picture sheet = draw(kSprite, FileKind::Sprite, {PixelFormat::Rgb555});
  EXPECT_EQ(sheet.at(6, 6), kWhite);
  EXPECT_EQ(sheet.at(14, 7), (Rgb{24, 33, 49}));  // 0x0C86: green 4 of 31
}

TEST(ContactSheetTest, EachPixelBecomesAScaleSquare) {
  const Picture sheet = draw(kSprite, FileKind::Sprite, {}, 3);
  ASSERT_EQ(sheet.width, 6u + 6 + 6 + 3 + 6);
  ASSERT_EQ(sheet.height, 6u + 6 + 6);
  for (std::uint32_t y = 6; y < 9; ++y) {
    for (std::uint32_t x = 6; x < 9; ++x) EXPECT_EQ(sheet.at(x, y), kWhite) << x << "," << y;
    for (std::uint32_t x = 9; x < 12; ++x) EXPECT_EQ(sheet.at(x, y), kIndex11);
    EXPECT_EQ(sheet.at(12, y), background(12, y));
    EXPECT_EQ(sheet.at(6, y + 3), background(6, y + 3));
  }
  for (std::uint32_t y = 6; y < 12; ++y) {
    EXPECT_EQ(sheet.at(18, y), y < 9 ? kBlack : kIndex14) << y;
    EXPECT_EQ(sheet.at(20, y), y < 9 ? kBlack : kIndex14) << y;
  }
}

// The value 0x0020 is green's lowest bit in 565 and a whole step of 555's
// green; 0x1926 is palette index 14 in 565. Swapped, they are 0x2000, red
// alone, and 0x2619; black and white stay as they are.
TEST(ContactSheetTest, ImageFilesReadInEitherEncodingAndByteOrder) {
  std::string bytes = testing::twoImageFile565();
  bytes.replace(22, 4, std::string("\x20\x00\x26\x19", 4));
  struct Case {
    DisplayReading drawAs;
    Rgb green;
    Rgb index14;
  };
  const Case cases[] = {
      {{PixelFormat::Rgb565, false}, {0, 4, 0}, kIndex14},
      {{PixelFormat::Rgb555, false}, {0, 8, 0}, {49, 74, 49}},
      {{PixelFormat::Rgb565, true}, {33, 0, 0}, {33, 195, 206}},
      {{PixelFormat::Rgb555, true}, {66, 0, 0}, {74, 132, 206}},
  };
  for (const Case& c : cases) {
    const Picture sheet = draw(bytes, FileKind::Image, c.drawAs);
    EXPECT_EQ(sheet.at(6, 6), c.green) << c.drawAs.name();
    EXPECT_EQ(sheet.at(7, 6), c.index14) << c.drawAs.name();
    EXPECT_EQ(sheet.at(14, 6), kBlack) << c.drawAs.name();
    EXPECT_EQ(sheet.at(14, 7), kWhite) << c.drawAs.name();  // 0xFFFF: bit 15 is not part of 555
  }
}

// Palette index 11, 0x1041 in 565, shows as 0x4110 on a display that swaps
// the bytes.
TEST(ContactSheetTest, SpriteFilesThroughThePaletteWithBytesSwapped) {
  const Picture sheet = draw(kSprite, FileKind::Sprite, {PixelFormat::Rgb565, true});
  EXPECT_EQ(sheet.at(6, 6), kWhite);
  EXPECT_EQ(sheet.at(7, 6), (Rgb{66, 32, 132}));
}

// A frame of kDamageMark two pixels wide lies around a damaged image, and
// the pixels its file lacks show the background.
void expectFramed(const Picture& sheet, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                  std::uint32_t height) {
  for (std::uint32_t i = x - 2; i < x + width + 2; ++i) {
    EXPECT_EQ(sheet.at(i, y - 2), kDamageMark) << i;
    EXPECT_EQ(sheet.at(i, y + height + 1), kDamageMark) << i;
    EXPECT_EQ(sheet.at(i, y - 3), background(i, y - 3)) << i;
    EXPECT_EQ(sheet.at(i, y + height + 2), background(i, y + height + 2)) << i;
  }
  for (std::uint32_t j = y - 2; j < y + height + 2; ++j) {
    EXPECT_EQ(sheet.at(x - 1, j), kDamageMark) << j;
    EXPECT_EQ(sheet.at(x + width, j), kDamageMark) << j;
    EXPECT_EQ(sheet.at(x - 3, j), background(x - 3, j)) << j;
  }
}

TEST(ContactSheetTest, DamagedImagesAreDrawnAsFarAsTheirBytesGoAndFramed) {
  // Image 1 is 3 × 3 and only its first 4 bytes are in the file.
  const std::string whole = packedSprite(
      {{1, 1, "\x0B"}, {3, 3, std::string("\x01\x00\x01\x00\x0B\x00\x01\x00\x01", 9)}});
  const Picture sheet = draw(whole.substr(0, whole.size() - 5), FileKind::Sprite);
  EXPECT_EQ(sheet.at(6, 6), kIndex11);
  EXPECT_EQ(sheet.at(5, 6), background(5, 6));  // the sound image has no frame
  EXPECT_EQ(sheet.at(13, 6), kWhite);
  EXPECT_EQ(sheet.at(14, 6), kBlack);
  EXPECT_EQ(sheet.at(15, 6), kWhite);
  EXPECT_EQ(sheet.at(13, 7), kBlack);
  EXPECT_EQ(sheet.at(14, 7), background(14, 7));
  EXPECT_EQ(sheet.at(15, 8), background(15, 8));
  expectFramed(sheet, 13, 6, 3, 3);
}

TEST(ContactSheetTest, ImageOffTheRunningSumIsDrawnFromItsOffsetAndFramed) {
  std::string bytes = testing::twoImageFile565();
  bytes[14] = 22;  // image 1 drawn from image 0's pixels
  const Picture sheet = draw(bytes, FileKind::Image);
  EXPECT_EQ(sheet.at(14, 6), kWhite);
  EXPECT_EQ(sheet.at(14, 7), kIndex11);
  expectFramed(sheet, 14, 6, 1, 2);
}

TEST(ContactSheetTest, NoPixelsGiveAnEmptyCheckerboard) {
  const Picture sheet = draw(packedSprite({{0, 3, ""}, {4, 0, ""}}), FileKind::Sprite);
  ASSERT_EQ(sheet.width, 12u);
  ASSERT_EQ(sheet.height, 12u);
  for (std::uint32_t y = 0; y < 12; ++y) {
    for (std::uint32_t x = 0; x < 12; ++x) EXPECT_EQ(sheet.at(x, y), background(x, y));
  }
}

// Each image's number stands above it, in a colour no pixel can have; an
// image without pixels has no place and no number.
TEST(ContactSheetTest, LabelsNumberTheImages) {
  const std::string images =
      packedSprite({{2, 1, "\x01\x0B"}, {0, 3, ""}, {1, 2, std::string("\x00\x0E", 2)}});
  const Picture sheet = draw(images, FileKind::Sprite, {}, 1, true);
  // Image 0 at (6, 14), its "0" in rows 6 to 10; image 2 at (15, 14) below
  // "2": the label "0" is wider than image 0, so image 2 starts 3 + 6 later.
  ASSERT_EQ(sheet.width, 6u + 3 + 6 + 3 + 6);
  EXPECT_EQ(sheet.at(6, 14), kWhite);
  EXPECT_EQ(sheet.at(6, 6), kLabelColour);      // the top of "0"
  EXPECT_EQ(sheet.at(7, 7), background(7, 7));  // the hole of "0"
  EXPECT_EQ(sheet.at(16, 6), kLabelColour);     // the middle of the top of "2"
  EXPECT_EQ(sheet.at(15, 9), kLabelColour);     // its lower left stroke
  EXPECT_EQ(sheet.at(16, 9), background(16, 9));
  EXPECT_EQ(sheet.at(15, 14), kBlack);
  for (std::uint32_t y = 11; y < 14; ++y) EXPECT_EQ(sheet.at(6, y), background(6, y)) << y;
}

// The file shrinks between reading its table and drawing its images.
TEST(ContactSheetTest, AFileShorterThanItsReportFailsToBeRead) {
  testing::ClaimedSizeFile shrunk(kSprite.data(), 20, kSprite.size());
  std::istream in(&shrunk);
  SpriteReader reader(in);
  FileReport report;
  ASSERT_TRUE(inspectSpriteFile(reader, report).isOk());
  ASSERT_TRUE(report.isSound());
  MemorySink png;
  const Status status = drawContactSheet(reader, report, layOutSheet(report.images, 1), {}, 1, png);
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(),
            "image 1: only 0 bytes of its 2 could be read; the file changed while it was read");
}

}  // namespace
}  // namespace zendrel
