// Widening 16-bit colours to 8 bits a channel.
#include "colour/rgb.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

TEST(RgbTest, ChosenColours) {
  struct Case {
    PixelValue value;
    PixelFormat format;
    Rgb rgb;
  };
  const Case cases[] = {
      {0x0000, PixelFormat::Rgb565, {0, 0, 0}},
      {0xFFFF, PixelFormat::Rgb565, {255, 255, 255}},
      {0x7FFF, PixelFormat::Rgb555, {255, 255, 255}},
      {0xFFFF, PixelFormat::Rgb555, {255, 255, 255}},  // bit 15 is not part of 555
      {0xF800, PixelFormat::Rgb565, {255, 0, 0}},
      {0x07E0, PixelFormat::Rgb565, {0, 255, 0}},
      {0x001F, PixelFormat::Rgb565, {0, 0, 255}},
      {0x7C00, PixelFormat::Rgb555, {255, 0, 0}},
      {0x03E0, PixelFormat::Rgb555, {0, 255, 0}},
      // Palette index 14: red 3, green 9, blue 6 in 565.
      {0x1926, PixelFormat::Rgb565, {24, 36, 49}},
      // The same 16 bits read as 555: red 6, green 9, blue 6.
      {0x1926, PixelFormat::Rgb555, {49, 74, 49}},
      // Green's lowest 565 bit alone: the two readings differ.
      {0x0020, PixelFormat::Rgb565, {0, 4, 0}},
      {0x0020, PixelFormat::Rgb555, {0, 8, 0}},
  };
  for (const Case& c : cases) {
    const Rgb got = toRgb(c.value, c.format);
    EXPECT_EQ(got, c.rgb) << std::hex << c.value << " as "
                          << (c.format == PixelFormat::Rgb565 ? "565" : "555") << std::dec
                          << ": got " << int{got.red} << "," << int{got.green} << ","
                          << int{got.blue};
  }
}

// Every 5- and 6-bit level maps to a distinct 8-bit level, in order.
TEST(RgbTest, WideningKeepsLevelsDistinctAndOrdered) {
  for (PixelValue level = 1; level < 64; ++level) {
    EXPECT_LT(toRgb((level - 1) << 5, PixelFormat::Rgb565).green,
              toRgb(level << 5, PixelFormat::Rgb565).green);
  }
  for (PixelValue level = 1; level < 32; ++level) {
    EXPECT_LT(toRgb(level - 1, PixelFormat::Rgb555).blue, toRgb(level, PixelFormat::Rgb555).blue);
  }
}

}  // namespace
}  // namespace zendrel
