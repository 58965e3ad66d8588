// Mapping pictures to palette indices: pixel art in every mode, error
// diffusion against the textbook's and its average light, the ordered
// pattern's places and its independence of neighbours, transparency and the
// statistics.
#include "colour/dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <random>
#include <set>

#include "colour/palette.h"

namespace zendrel {
namespace {

constexpr Dither kModes[] = {Dither::None, Dither::FloydSteinberg, Dither::Ordered};

const char* nameOf(Dither dither) {
  switch (dither) {
    case Dither::None:
      return "none";
    case Dither::FloydSteinberg:
      return "floyd-steinberg";
    case Dither::Ordered:
      return "ordered";
  }
  return "?";
}

struct Picture {
  Picture(std::uint32_t w, std::uint32_t h, Rgb colour = {})
      : width(w), height(h), rgba(4 * std::size_t{w} * h) {
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) set(x, y, colour);
    }
  }

  void set(std::uint32_t x, std::uint32_t y, Rgb colour, std::uint8_t alpha = 255) {
    const std::size_t at = 4 * (std::size_t{y} * width + x);
    rgba[at] = colour.red;
    rgba[at + 1] = colour.green;
    rgba[at + 2] = colour.blue;
    rgba[at + 3] = alpha;
  }

  RgbaPicture view() const { return {rgba, width, height}; }

  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint8_t> rgba;
};

Rgb randomColour(std::mt19937& random) {
  return {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
          static_cast<std::uint8_t>(random())};
}

class DitherTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PaletteMatcher::create(matcher_).isOk()); }

  // Maps a picture that must be accepted.
  std::vector<std::uint8_t> map(const Picture& picture, Dither dither,
                                std::optional<std::uint8_t> transparentIndex = std::nullopt) {
    std::vector<std::uint8_t> indices;
    const Status status =
        mapToPalette(*matcher_, picture.view(), {dither, transparentIndex}, indices, statistics_);
    EXPECT_TRUE(status.isOk()) << status.detail();
    EXPECT_EQ(indices.size(), std::size_t{picture.width} * picture.height);
    return indices;
  }

  // The average linear light, per channel, of the palette colours of indices.
  std::array<double, 3> averageLight(std::span<const std::uint8_t> indices) const {
    const SrgbLevels& levels = SrgbLevels::get();
    std::array<double, 3> sum{};
    for (const std::uint8_t index : indices) {
      const Rgb colour = matcher_->colourOf(index);
      sum[0] += levels.linear(colour.red);
      sum[1] += levels.linear(colour.green);
      sum[2] += levels.linear(colour.blue);
    }
    for (double& channel : sum) channel /= static_cast<double>(indices.size());
    return sum;
  }

  std::unique_ptr<PaletteMatcher> matcher_;
  MatchStatistics statistics_;
  std::mt19937 random_{11};  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same pictures every run
};

// The colour halfway, in linear light, between two palette entries.
Rgb halfway(const PaletteMatcher& matcher, std::uint8_t first, std::uint8_t second) {
  const SrgbLevels& levels = SrgbLevels::get();
  const Rgb a = matcher.colourOf(first);
  const Rgb b = matcher.colourOf(second);
  const auto mix = [&](std::uint8_t x, std::uint8_t y) {
    return levels.nearest((levels.linear(x) + levels.linear(y)) / 2);
  };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// A picture of palette colours keeps every pixel's colour in every mode.
TEST_F(DitherTest, PixelArtStaysInEveryMode) {
  Picture art(37, 23);
  std::vector<std::uint8_t> want(std::size_t{art.width} * art.height);
  for (std::uint32_t y = 0; y < art.height; ++y) {
    for (std::uint32_t x = 0; x < art.width; ++x) {
      const auto entry = static_cast<std::uint8_t>(random_());
      const Rgb colour = matcher_->colourOf(entry);
      art.set(x, y, colour, static_cast<std::uint8_t>(128 + random_() % 128));
      want[std::size_t{y} * art.width + x] = *matcher_->exactIndex(colour);
    }
  }
  for (const Dither dither : kModes) {
    EXPECT_EQ(map(art, dither), want) << nameOf(dither);
    EXPECT_EQ(statistics_.opaquePixels, want.size()) << nameOf(dither);
    EXPECT_EQ(statistics_.inexactPixels, 0u) << nameOf(dither);
    EXPECT_EQ(statistics_.largestDeltaE, 0) << nameOf(dither);
  }
}

// A palette colour amid other colours keeps its index too.
TEST_F(DitherTest, LonePaletteColourStaysInEveryMode) {
  const Rgb between = halfway(*matcher_, 64, 194);
  const Rgb entry = matcher_->colourOf(100);
  for (const Dither dither : kModes) {
    Picture picture(9, 9, between);
    picture.set(4, 4, entry);
    EXPECT_EQ(map(picture, dither)[4 * 9 + 4], 100) << nameOf(dither);
  }
}

// Without dithering every pixel is matched on its own, whatever the row
// length: 67 is no multiple of the rows' conversion chunks.
TEST_F(DitherTest, NoDitherMatchesEachPixel) {
  Picture picture(67, 5);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) picture.set(x, y, randomColour(random_));
  }
  const std::vector<std::uint8_t> indices = map(picture, Dither::None);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const Rgb colour{picture.rgba[4 * i], picture.rgba[4 * i + 1], picture.rgba[4 * i + 2]};
    EXPECT_EQ(indices[i], matcher_->nearest(colour)) << "pixel " << i;
  }
}

// A flat colour halfway between an entry and the entry nearest to it becomes
// a mix of entries whose average light matches the colour's, channel by
// channel; for every entry.
TEST_F(DitherTest, FloydSteinbergKeepsTheAverageLight) {
  const SrgbLevels& levels = SrgbLevels::get();
  for (int entry = 0; entry < 256; ++entry) {
    const auto first = static_cast<std::uint8_t>(entry);
    if (matcher_->exactIndex(matcher_->colourOf(first)) != first) continue;
    std::uint8_t second = first == 0 ? 1 : 0;
    for (int other = 0; other < 256; ++other) {
      const auto candidate = static_cast<std::uint8_t>(other);
      if (matcher_->colourOf(candidate) == matcher_->colourOf(first)) continue;
      if (squaredDistance(matcher_->oklabOf(first), matcher_->oklabOf(candidate)) <
          squaredDistance(matcher_->oklabOf(first), matcher_->oklabOf(second))) {
        second = candidate;
      }
    }
    const Rgb colour = halfway(*matcher_, first, second);
    const std::vector<std::uint8_t> indices = map(Picture(64, 64, colour), Dither::FloydSteinberg);
    const std::array<double, 3> light = averageLight(indices);
    SCOPED_TRACE(testing::Message() << "between " << int{first} << " and " << int{second});
    EXPECT_NEAR(light[0], levels.linear(colour.red), 0.004);
    EXPECT_NEAR(light[1], levels.linear(colour.green), 0.004);
    EXPECT_NEAR(light[2], levels.linear(colour.blue), 0.004);
    EXPECT_GE(std::set<std::uint8_t>(indices.begin(), indices.end()).size(), 2u);
  }
}

// Pure blue lies outside the palette: the error it leaves cannot pile up
// row after row and spill into the grey below it.
TEST_F(DitherTest, FloydSteinbergErrorStaysBounded) {
  const SrgbLevels& levels = SrgbLevels::get();
  const Rgb grey = halfway(*matcher_, 64, 194);
  Picture picture(32, 64, grey);
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) picture.set(x, y, {0, 0, 255});
  }
  const std::vector<std::uint8_t> indices = map(picture, Dither::FloydSteinberg);
  const std::array<double, 3> light =
      averageLight(std::span(indices).subspan(52 * std::size_t{picture.width}));
  EXPECT_NEAR(light[0], levels.linear(grey.red), 0.01);
  EXPECT_NEAR(light[1], levels.linear(grey.green), 0.01);
  EXPECT_NEAR(light[2], levels.linear(grey.blue), 0.01);
}

// Floyd-Steinberg as textbooks give it, over the whole picture with a float
// error for each pixel: rows scanned alternately left to right and right to
// left; each pixel's light plus the error it received, clamped to 0..1, turned
// back into 8-bit levels and matched; 7/16 of what it lacks goes to the pixel
// ahead, 3/16 behind-below, 5/16 below and 1/16 ahead-below, none past the
// picture's edges. Transparent pixels and palette colours take their index and
// neither take nor pass on error.
std::vector<std::uint8_t> textbookFloydSteinberg(PaletteMatcher& matcher, const Picture& picture,
                                                 std::uint8_t transparentIndex) {
  const SrgbLevels& levels = SrgbLevels::get();
  const auto width = static_cast<std::ptrdiff_t>(picture.width);
  const auto height = static_cast<std::ptrdiff_t>(picture.height);
  std::vector<std::array<float, 3>> error(picture.rgba.size() / 4);
  std::vector<std::uint8_t> indices(error.size());
  for (std::ptrdiff_t y = 0; y < height; ++y) {
    const std::ptrdiff_t step = y % 2 == 0 ? 1 : -1;
    for (std::ptrdiff_t i = 0; i < width; ++i) {
      const std::ptrdiff_t x = step > 0 ? i : width - 1 - i;
      const auto at = static_cast<std::size_t>(y * width + x);
      const std::uint8_t* pixel = &picture.rgba[4 * at];
      const std::optional<std::uint8_t> exact = matcher.exactIndex({pixel[0], pixel[1], pixel[2]});
      if (isTransparent(pixel) || exact) {
        indices[at] = isTransparent(pixel) ? transparentIndex : *exact;
        continue;
      }
      std::array<float, 3> wanted{};
      for (std::size_t c = 0; c < 3; ++c) {
        wanted[c] = std::clamp(levels.linear(pixel[c]) + error[at][c], 0.0f, 1.0f);
      }
      indices[at] = matcher.nearest(
          {levels.nearest(wanted[0]), levels.nearest(wanted[1]), levels.nearest(wanted[2])});
      const Rgb got = matcher.colourOf(indices[at]);
      const std::array<float, 3> lacking = {wanted[0] - levels.linear(got.red),
                                            wanted[1] - levels.linear(got.green),
                                            wanted[2] - levels.linear(got.blue)};
      const auto pass = [&](std::ptrdiff_t dx, std::ptrdiff_t dy, float weight) {
        if (x + dx < 0 || x + dx >= width || y + dy >= height) return;
        std::array<float, 3>& to = error[static_cast<std::size_t>((y + dy) * width + x + dx)];
        for (std::size_t c = 0; c < 3; ++c) to[c] += lacking[c] * weight;
      };
      pass(step, 0, 7.0f / 16);
      pass(-step, 1, 3.0f / 16);
      pass(0, 1, 5.0f / 16);
      pass(step, 1, 1.0f / 16);
    }
  }
  return indices;
}

// Pictures where the order of the scan and each weight change indices:
// gradients of every channel, noise, and noise strewn with palette colours and
// transparent pixels; one column, odd widths, even widths.
TEST_F(DitherTest, FloydSteinbergMatchesTheTextbook) {
  enum class Fill { Gradient, Noise, Strewn };
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    Fill fill;
  };
  const Case cases[] = {
      {1, 19, Fill::Gradient}, {1, 12, Fill::Noise},     {2, 9, Fill::Strewn},
      {5, 7, Fill::Noise},     {31, 14, Fill::Gradient}, {33, 11, Fill::Strewn},
      {64, 8, Fill::Gradient}, {48, 13, Fill::Noise},    {47, 16, Fill::Strewn},
  };
  for (const Case& c : cases) {
    Picture picture(c.width, c.height);
    for (std::uint32_t y = 0; y < c.height; ++y) {
      for (std::uint32_t x = 0; x < c.width; ++x) {
        const auto across = static_cast<std::uint8_t>(255 * x / std::max(c.width - 1, 1u));
        const auto down = static_cast<std::uint8_t>(255 * y / (c.height - 1));
        const Rgb colour = c.fill == Fill::Gradient
                               ? Rgb{across, down, static_cast<std::uint8_t>((across + down) / 2)}
                               : randomColour(random_);
        const std::uint32_t strewn = c.fill == Fill::Strewn ? random_() % 8 : 7;
        if (strewn == 0) {
          picture.set(x, y, matcher_->colourOf(static_cast<std::uint8_t>(random_())));
        } else {
          picture.set(x, y, colour, strewn == 1 ? 0 : 255);
        }
      }
    }
    const std::vector<std::uint8_t> want = textbookFloydSteinberg(*matcher_, picture, 3);
    const std::vector<std::uint8_t> got = map(picture, Dither::FloydSteinberg, 3);
    ASSERT_EQ(got.size(), want.size());
    const auto first = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
    EXPECT_EQ(first, got.size()) << c.width << " x " << c.height << ": pixel " << first % c.width
                                 << ", " << first / c.width << " is " << int{got[first]}
                                 << " instead of " << int{want[first]};
  }
}

// A flat colour between entries becomes a mix in an 8 × 8 pattern.
TEST_F(DitherTest, OrderedRepeatsEveryEightPixels) {
  const std::vector<std::uint8_t> indices =
      map(Picture(24, 24, halfway(*matcher_, 64, 194)), Dither::Ordered);
  for (std::size_t y = 0; y < 24; ++y) {
    for (std::size_t x = 0; x < 24; ++x) {
      EXPECT_EQ(indices[y * 24 + x], indices[y % 8 * 24 + x % 8]) << x << ", " << y;
    }
  }
  EXPECT_GE(std::set<std::uint8_t>(indices.begin(), indices.end()).size(), 2u);
}

// The 8 × 8 threshold matrix, built as it is defined: each 2n × 2n matrix
// holds four times the n × n one in each quarter, plus 0, 2, 3 and 1 in the
// top left, top right, bottom left and bottom right quarters.
std::array<std::array<int, 8>, 8> thresholdMatrix() {
  std::array<std::array<int, 8>, 8> matrix{};
  for (std::size_t n = 1; n < 8; n *= 2) {
    const auto half = matrix;
    for (std::size_t y = 0; y < 2 * n; ++y) {
      for (std::size_t x = 0; x < 2 * n; ++x) {
        const int quarter = y < n ? (x < n ? 0 : 2) : (x < n ? 3 : 1);
        matrix[y][x] = 4 * half[y % n][x % n] + quarter;
      }
    }
  }
  return matrix;
}

// The pattern lifts a pixel's colour more the higher the matrix's threshold
// at its place: over a 16 × 16 picture of one colour, so that the pattern
// wraps, the pixels at one threshold share an index, and a higher threshold
// never gives a darker palette colour. Greys between the palette's greys move
// from one entry to the next at many different thresholds.
TEST_F(DitherTest, OrderedFollowsTheThresholdMatrix) {
  const auto matrix = thresholdMatrix();
  std::set<int> changes;
  for (int level = 0; level < 256; level += 3) {
    const auto grey = static_cast<std::uint8_t>(level);
    const std::vector<std::uint8_t> indices =
        map(Picture(16, 16, {grey, grey, grey}), Dither::Ordered);
    std::array<std::optional<std::uint8_t>, 64> atThreshold;
    for (std::size_t y = 0; y < 16; ++y) {
      for (std::size_t x = 0; x < 16; ++x) {
        const auto threshold = static_cast<std::size_t>(matrix[y % 8][x % 8]);
        const std::uint8_t index = indices[y * 16 + x];
        if (!atThreshold[threshold]) atThreshold[threshold] = index;
        ASSERT_EQ(index, *atThreshold[threshold])
            << "grey " << level << ", pixel " << x << ", " << y << ", threshold " << threshold;
      }
    }
    for (std::size_t threshold = 1; threshold < 64; ++threshold) {
      const std::uint8_t below = *atThreshold[threshold - 1];
      const std::uint8_t at = *atThreshold[threshold];
      if (below == at) continue;
      changes.insert(static_cast<int>(threshold));
      ASSERT_LT(matcher_->oklabOf(below).lightness, matcher_->oklabOf(at).lightness)
          << "grey " << level << ", threshold " << threshold;
    }
  }
  EXPECT_GE(changes.size(), 16u);
}

// Two pictures that share about half their pixels give the same index at every
// shared pixel: what lies around a pixel does not matter.
TEST_F(DitherTest, OrderedIgnoresNeighbours) {
  Picture first(40, 30);
  Picture second(40, 30);
  std::vector<bool> shared(std::size_t{40} * 30);
  for (std::uint32_t y = 0; y < 30; ++y) {
    for (std::uint32_t x = 0; x < 40; ++x) {
      const Rgb colour = randomColour(random_);
      shared[y * 40 + x] = random_() % 2 == 0;
      first.set(x, y, colour);
      second.set(x, y, shared[y * 40 + x] ? colour : randomColour(random_));
    }
  }
  const std::vector<std::uint8_t> a = map(first, Dither::Ordered);
  const std::vector<std::uint8_t> b = map(second, Dither::Ordered);
  for (std::size_t i = 0; i < shared.size(); ++i) {
    if (shared[i]) {
      EXPECT_EQ(a[i], b[i]) << "pixel " << i;
    }
  }
}

TEST_F(DitherTest, TransparentPixelWithoutIndexIsRefused) {
  Picture picture(5, 4, {10, 20, 30});
  picture.set(3, 2, {10, 20, 30}, 127);
  picture.set(1, 3, {10, 20, 30}, 0);
  for (const Dither dither : kModes) {
    std::vector<std::uint8_t> indices{7};
    const Status status =
        mapToPalette(*matcher_, picture.view(), {dither, {}}, indices, statistics_);
    EXPECT_EQ(status.code(), Status::Code::Unsuitable) << nameOf(dither);
    EXPECT_EQ(status.detail(),
              "pixel 3, 2 is transparent (alpha 127), and no index was given for transparent "
              "pixels");
    EXPECT_EQ(indices, std::vector<std::uint8_t>{7});
  }
}

// The first transparent pixel is found wherever it lies: the pixels are
// looked at many at a time, so at the edges of such runs and in the pixels
// left after the last whole run too. Alpha 128 around it counts as opaque.
TEST(FirstTransparentPixelTest, FoundWhereverItLies) {
  const std::uint32_t width = 100;
  const std::uint32_t height = 50;  // 5000 pixels: whole runs of 1024, then the rest
  struct Case {
    std::uint32_t pixel;
    const char* said;
  };
  const Case cases[] = {
      {0, "pixel 0, 7 is transparent (alpha 127)"},
      {1023, "pixel 23, 17 is transparent (alpha 127)"},
      {1024, "pixel 24, 17 is transparent (alpha 127)"},
      {4095, "pixel 95, 47 is transparent (alpha 127)"},
      {4096, "pixel 96, 47 is transparent (alpha 127)"},
      {4999, "pixel 99, 56 is transparent (alpha 127)"},
  };
  std::vector<std::uint8_t> rgba(std::size_t{4} * width * height, 128);
  EXPECT_EQ(firstTransparentPixel(rgba, width, 7), std::nullopt);
  for (const Case& c : cases) {
    rgba[4 * c.pixel + 3] = 127;
    if (c.pixel + 1 < width * height) rgba[rgba.size() - 1] = 0;  // later, not the first
    EXPECT_EQ(firstTransparentPixel(rgba, width, 7), c.said) << "pixel " << c.pixel;
    rgba[4 * c.pixel + 3] = 128;
    rgba[rgba.size() - 1] = 128;
  }
}

// Alpha below 128 takes the given index, 128 and above is opaque.
TEST_F(DitherTest, TransparentPixelsTakeTheGivenIndex) {
  const std::uint8_t alphas[] = {0, 1, 64, 126, 127, 128, 129, 200, 254, 255};
  Picture picture(std::size(alphas), 1);
  for (std::uint32_t x = 0; x < picture.width; ++x) picture.set(x, 0, {0, 0, 0}, alphas[x]);
  const std::vector<std::uint8_t> want = {200, 200, 200, 200, 200, 0, 0, 0, 0, 0};
  for (const Dither dither : kModes) {
    EXPECT_EQ(map(picture, dither, 200), want) << nameOf(dither);
    EXPECT_EQ(statistics_.transparentPixels, 5u) << nameOf(dither);
    EXPECT_EQ(statistics_.opaquePixels, 5u) << nameOf(dither);
  }
}

// The colour a transparent pixel holds changes nothing: it passes on no error.
TEST_F(DitherTest, TransparentPixelsCarryNoError) {
  Picture dark(16, 16, halfway(*matcher_, 64, 194));
  Picture light = dark;
  for (std::uint32_t y = 0; y < 16; ++y) {
    dark.set(5, y, {0, 0, 0}, 0);
    light.set(5, y, {255, 255, 255}, 0);
  }
  for (const Dither dither : kModes) {
    EXPECT_EQ(map(dark, dither, 200), map(light, dither, 200)) << nameOf(dither);
  }
}

TEST_F(DitherTest, Statistics) {
  const Rgb red{255, 0, 0};
  Picture picture(4, 1);
  picture.set(0, 0, matcher_->colourOf(30));
  picture.set(1, 0, red);
  picture.set(2, 0, red, 0);
  picture.set(3, 0, red);
  map(picture, Dither::None, 5);
  const double deltaE =
      100 * std::sqrt(squaredDistance(toOklab(red), matcher_->oklabOf(matcher_->nearest(red))));
  EXPECT_EQ(statistics_.opaquePixels, 3u);
  EXPECT_EQ(statistics_.transparentPixels, 1u);
  EXPECT_EQ(statistics_.inexactPixels, 2u);
  EXPECT_NEAR(statistics_.largestDeltaE, deltaE, 1e-5);
  EXPECT_NEAR(statistics_.meanDeltaE, 2 * deltaE / 3, 1e-5);
  // Pure red is far from every entry: the palette has no pure primaries.
  EXPECT_GT(deltaE, 5);
}

TEST_F(DitherTest, EmptyPicture) {
  EXPECT_TRUE(map(Picture(0, 0), Dither::FloydSteinberg).empty());
  EXPECT_EQ(statistics_.opaquePixels, 0u);
  EXPECT_EQ(statistics_.meanDeltaE, 0);
}

// Bands of any height give the indices and statistics of the whole picture,
// in every mode, with the pixels' OKLab values given or not: error diffusion
// and the ordered pattern go on across bands.
TEST_F(DitherTest, RowMapperMapsBandsAsTheWholePicture) {
  Picture picture(37, 29);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      picture.set(x, y, randomColour(random_), (x * y) % 11 == 5 ? 0 : 255);
    }
  }
  std::vector<Oklab> lab(std::size_t{37} * 29);
  toOklab(picture.rgba, lab);
  for (const Dither dither : kModes) {
    const std::vector<std::uint8_t> whole = map(picture, dither, 9);
    const MatchStatistics wholeStatistics = statistics_;
    for (const std::uint32_t band : {1u, 2u, 8u, 28u, 29u}) {
      std::unique_ptr<RowMapper> mapper;
      ASSERT_TRUE(RowMapper::create(*matcher_, 37, 29, {dither, 9}, mapper).isOk());
      std::vector<std::uint8_t> indices(whole.size());
      for (std::uint32_t first = 0; first < 29; first += band) {
        const std::size_t pixels = std::size_t{37} * std::min(band, 29 - first);
        const std::size_t from = std::size_t{37} * first;
        const auto given =
            first % 2 == 0 ? std::span(lab).subspan(from, pixels) : std::span<Oklab>();
        const Status status = mapper->map(std::span(picture.rgba).subspan(4 * from, 4 * pixels),
                                          given, std::span(indices).subspan(from, pixels));
        ASSERT_TRUE(status.isOk()) << status.detail();
      }
      EXPECT_EQ(indices, whole) << nameOf(dither) << ", bands of " << band;
      const MatchStatistics statistics = mapper->statistics();
      EXPECT_EQ(statistics.transparentPixels, wholeStatistics.transparentPixels);
      EXPECT_EQ(statistics.inexactPixels, wholeStatistics.inexactPixels);
      EXPECT_EQ(statistics.meanDeltaE, wholeStatistics.meanDeltaE);
      EXPECT_EQ(statistics.largestDeltaE, wholeStatistics.largestDeltaE);
    }
  }
}

// A transparent pixel is named by its row in the picture, whatever band it
// comes in; rows past the picture's last are refused.
TEST_F(DitherTest, RowMapperCountsRowsFromThePicturesFirst) {
  Picture picture(4, 6, {10, 20, 30});
  picture.set(2, 4, {}, 3);
  std::unique_ptr<RowMapper> mapper;
  ASSERT_TRUE(RowMapper::create(*matcher_, 4, 6, {}, mapper).isOk());
  std::vector<std::uint8_t> indices(std::size_t{4} * 6);
  const auto rows = [&](std::size_t first, std::size_t count) {
    return mapper->map(std::span(picture.rgba).subspan(16 * first, 16 * count),
                       std::span(indices).subspan(4 * first, 4 * count));
  };
  ASSERT_TRUE(rows(0, 3).isOk());
  EXPECT_EQ(rows(3, 3).detail(),
            "pixel 2, 4 is transparent (alpha 3), and no index was given for transparent pixels");
  picture.set(2, 4, {}, 255);
  ASSERT_TRUE(rows(3, 2).isOk());
  const Status status = rows(4, 2);
  EXPECT_EQ(status.code(), Status::Code::Damaged);
  EXPECT_EQ(status.detail(),
            "the rows hold 32 bytes of pixels and room for 8 indices, but rows of 4 pixels take 4 "
            "bytes and one index a pixel, and 1 row is left");
}

TEST_F(DitherTest, WrongNumberOfBytesIsRefused) {
  const std::vector<std::uint8_t> rgba(4 * 6 - 1);
  std::vector<std::uint8_t> indices;
  const Status status = mapToPalette(*matcher_, {rgba, 3, 2}, {}, indices, statistics_);
  EXPECT_EQ(status.code(), Status::Code::Damaged);
  EXPECT_EQ(status.detail(),
            "the picture holds 23 bytes of pixels and room for 6 indices, but 3 x 2 pixels take 4 "
            "bytes and one index each");
}

}  // namespace
}  // namespace zendrel
