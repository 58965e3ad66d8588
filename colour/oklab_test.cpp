// OKLab values against published ones and a double-precision reference, the
// row conversion against the single one, and the sRGB tables.
#include "colour/oklab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace zendrel {
namespace {

TEST(OklabTest, KnownColours) {
  struct Case {
    Rgb colour;
    Oklab lab;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{255, 255, 255}, {1, 0, 0}},
      {{255, 0, 0}, {0.6279554f, 0.2248631f, 0.1258463f}},
      {{0, 255, 0}, {0.8664396f, -0.2338876f, 0.1794985f}},
      {{0, 0, 255}, {0.4520137f, -0.0324570f, -0.3115281f}},
      {{128, 128, 128}, {0.5998708f, 0, 0}},
      {{1, 1, 1}, {0.0672046f, 0, 0}},
  };
  for (const Case& c : cases) {
    const Oklab got = toOklab(c.colour);
    SCOPED_TRACE(testing::Message()
                 << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue});
    EXPECT_NEAR(got.lightness, c.lab.lightness, 3e-6);
    EXPECT_NEAR(got.a, c.lab.a, 3e-6);
    EXPECT_NEAR(got.b, c.lab.b, 3e-6);
  }
}

// The same steps in double precision with the library's own matrices and
// linear levels: the float arithmetic and the Newton cube root stay within the
// 2e-6 the palette matcher's bounds allow for.
Oklab reference(Rgb colour) {
  const SrgbLevels& levels = SrgbLevels::get();
  const double rgb[3] = {levels.linear(colour.red), levels.linear(colour.green),
                         levels.linear(colour.blue)};
  double roots[3];
  for (int j = 0; j < 3; ++j) {
    const auto& row = kConesFromLinear[j];
    roots[j] = std::cbrt(row[0] * rgb[0] + row[1] * rgb[1] + row[2] * rgb[2]);
  }
  double lab[3];
  for (int i = 0; i < 3; ++i) {
    const auto& row = kOklabFromRoots[i];
    lab[i] = row[0] * roots[0] + row[1] * roots[1] + row[2] * roots[2];
  }
  return {static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])};
}

TEST(OklabTest, WithinTwoMillionthsOfDoublePrecision) {
  float worst = 0;
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 3) {
        const Rgb colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(b)};
        const Oklab got = toOklab(colour);
        const Oklab want = reference(colour);
        worst = std::max({worst, std::abs(got.lightness - want.lightness), std::abs(got.a - want.a),
                          std::abs(got.b - want.b)});
      }
    }
  }
  EXPECT_LT(worst, 2e-6f);
}

// Rows of several lengths around the row conversion's 64-pixel chunks give
// bit for bit what single colours give.
TEST(OklabTest, RowsMatchSingleColours) {
  std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same colours every run
  for (const std::size_t count : {1, 63, 64, 65, 200}) {
    std::vector<std::uint8_t> rgba(4 * count);
    for (std::uint8_t& byte : rgba) byte = static_cast<std::uint8_t>(random());
    std::vector<Oklab> lab(count);
    toOklab(rgba, lab);
    for (std::size_t i = 0; i < count; ++i) {
      const Oklab single = toOklab(Rgb{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
      EXPECT_EQ(lab[i], single) << "pixel " << i << " of " << count;
    }
  }
}

TEST(SrgbLevelsTest, LinearLevels) {
  const SrgbLevels& levels = SrgbLevels::get();
  EXPECT_EQ(levels.linear(0), 0.0f);
  EXPECT_EQ(levels.linear(255), 1.0f);
  // The straight part near black, then the curve: 128 gives about 0.2158.
  EXPECT_NEAR(levels.linear(10), 10 / 255.0 / 12.92, 1e-7);
  EXPECT_NEAR(levels.linear(128), 0.2158605, 1e-6);
  for (int level = 1; level < 256; ++level) {
    EXPECT_LT(levels.linear(static_cast<std::uint8_t>(level - 1)),
              levels.linear(static_cast<std::uint8_t>(level)));
  }
}

TEST(SrgbLevelsTest, NearestLevel) {
  const SrgbLevels& levels = SrgbLevels::get();
  for (int level = 0; level < 256; ++level) {
    EXPECT_EQ(levels.nearest(levels.linear(static_cast<std::uint8_t>(level))), level);
  }
  // Either side of the halfway point between two levels, by more than the
  // tables' 1/65535.
  for (const int level : {0, 1, 9, 10, 100, 254}) {
    const float low = levels.linear(static_cast<std::uint8_t>(level));
    const float high = levels.linear(static_cast<std::uint8_t>(level + 1));
    const float halfway = (low + high) / 2;
    EXPECT_EQ(levels.nearest(halfway - 2.0f / 65535), level);
    EXPECT_EQ(levels.nearest(halfway + 2.0f / 65535), level + 1);
  }
  EXPECT_EQ(levels.nearest(-0.5f), 0);
  EXPECT_EQ(levels.nearest(1.5f), 255);
}

}  // namespace
}  // namespace zendrel
