// Whole numbers and sizes: digits only, within their bounds.
#include "base/numbers.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

// Every case uses the bounds 0 to 255. "256" is one past most. The twenty-digit text overflows
// unsigned and must fail rather than wrap.
TEST(NumbersTest, WholeNumbers) {
  struct Case {
    const char* text;
    std::optional<unsigned> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"255", 255},
      {"007", 7},
      {"256", std::nullopt},
      {"", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"1x", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWholeNumber(c.text, 0, 255), c.value) << c.text;
  // Digits alone are not enough: 0 parses, but it is below least 1.
  EXPECT_EQ(parseWholeNumber("0", 1, 64), std::nullopt);
}

// The same "0x7" passes with least 0 and fails with least 1, because its width falls below the
// bound. "16 x 8" fails because the spaces stay in each part and are not digits.
TEST(NumbersTest, Sizes) {
  struct Case {
    const char* text;
    unsigned least;
    std::optional<Size> size;
  };
  const Case cases[] = {
      {"16x8", 1, Size{16, 8}},    {"65535x1", 1, Size{65535, 1}}, {"0x7", 0, Size{0, 7}},
      {"0x7", 1, std::nullopt},    {"65536x1", 0, std::nullopt},   {"16X8", 1, std::nullopt},
      {"16x", 1, std::nullopt},    {"x8", 1, std::nullopt},        {"16x8x2", 1, std::nullopt},
      {"16 x 8", 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSize(c.text, c.least), c.size) << c.text;
}

}  // namespace
}  // namespace zendrel
