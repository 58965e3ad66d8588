// The palette matcher against a full search of the palette for every 8-bit
// colour, palette colours, and chosen greys and greens.
#include "colour/palette_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "colour/palette.h"
#include "colour/subcell_entries.h"

namespace zendrel {
namespace {

class PaletteMatcherTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PaletteMatcher::create(matcher_).isOk()); }

  std::unique_ptr<PaletteMatcher> matcher_;
};

Rgb paletteColour(std::size_t index) { return toRgb(palette565[index], PixelFormat::Rgb565); }

// The nearest entry by a search of all 256, the first of equally near ones.
std::uint8_t fullSearch(const std::array<Oklab, 256>& palette, const Oklab& lab) {
  std::size_t best = 0;
  float bestDistance = squaredDistance(lab, palette[0]);
  for (std::size_t index = 1; index < palette.size(); ++index) {
    const float distance = squaredDistance(lab, palette[index]);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// All 16,777,216 colours, or every 7th under the sanitizers, which would take
// minutes for all. Both ways of asking, a colour alone (twice: the second time
// it is remembered) and a row of colours with their OKLab values, must give the
// full search's answer.
TEST_F(PaletteMatcherTest, EveryColourMatchesFullSearch) {
  std::array<Oklab, 256> palette{};
  for (std::size_t index = 0; index < palette.size(); ++index) {
    palette[index] = toOklab(paletteColour(index));
  }
  const std::size_t stride = ZENDREL_SANITIZED ? 7 : 1;
  const std::size_t colours = std::size_t{1} << 24;
  std::vector<std::uint8_t> rgba(std::size_t{4} * 256);
  std::vector<Oklab> lab(256);
  std::vector<std::uint8_t> row(256);
  std::uint64_t checked = 0;
  std::uint64_t wrong = 0;
  for (std::size_t first = 0; first < colours; first += 256 * stride) {
    const std::size_t count = std::min<std::size_t>(256, (colours - first + stride - 1) / stride);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t colour = first + i * stride;
      rgba[4 * i] = static_cast<std::uint8_t>(colour >> 16);
      rgba[4 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
      rgba[4 * i + 2] = static_cast<std::uint8_t>(colour);
    }
    toOklab(std::span(rgba).first(4 * count), std::span(lab).first(count));
    matcher_->nearest(std::span(rgba).first(4 * count), std::span(lab).first(count),
                      std::span(row).first(count));
    for (std::size_t i = 0; i < count; ++i) {
      const Rgb colour{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
      const std::uint8_t want = fullSearch(palette, toOklab(colour));
      const std::uint8_t alone = matcher_->nearest(colour);
      const std::uint8_t again = matcher_->nearest(colour);
      ++checked;
      if (alone == want && again == want && row[i] == want) continue;
      if (++wrong <= 5) {
        ADD_FAILURE() << int{colour.red} << "," << int{colour.green} << "," << int{colour.blue}
                      << ": full search " << int{want} << ", alone " << int{alone} << " then "
                      << int{again} << ", in a row " << int{row[i]};
      }
    }
  }
  EXPECT_EQ(checked, (colours + stride - 1) / stride);
  EXPECT_EQ(wrong, 0u);
}

// The table of subcells made at build time, not the empty one its maker
// starts from: three subcells in four have a single entry. (The test above
// checks every entry it holds.)
TEST(SubcellEntriesTest, MostSubcellsHaveASingleEntry) {
  const auto single = std::count_if(kSubcellEntries.begin(), kSubcellEntries.end(),
                                    [](std::uint8_t entry) { return entry != 0; });
  EXPECT_GT(single, static_cast<std::ptrdiff_t>(kSubcellCount * 7 / 10));
}

// Rows of pixels with their distances, as pictures are mapped without
// dither: runs of colours nearly all new, which are worked out without
// looking among the colours met before, then the same colours again, then
// few colours many times. Every index is the full search's, every distance
// the one to that entry, with the OKLab values given or not.
TEST_F(PaletteMatcherTest, RowsWithDistancesMatchFullSearch) {
  std::array<Oklab, 256> palette{};
  for (std::size_t index = 0; index < palette.size(); ++index) {
    palette[index] = toOklab(paletteColour(index));
  }
  std::mt19937 random(7);   // NOLINT(cert-msc32-c,cert-msc51-cpp): the same colours every run
  const int run = 64 * 40;  // pixels, 40 chunks
  std::vector<std::uint8_t> rgba;
  for (int pixel = 0; pixel < run; ++pixel) {  // new colours
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                 static_cast<std::uint8_t>(random()), 255});
  }
  const std::vector<std::uint8_t> firstRun = rgba;
  rgba.insert(rgba.end(), firstRun.begin(), firstRun.end());  // met before
  for (int pixel = 0; pixel < run; ++pixel) {                 // a few colours, over and over
    const auto colour = firstRun.begin() + 4 * std::ptrdiff_t{pixel % 5};
    rgba.insert(rgba.end(), colour, colour + 4);
  }
  const std::size_t pixels = rgba.size() / 4;
  std::vector<Oklab> lab(pixels);
  toOklab(rgba, lab);
  for (const bool withLab : {true, false}) {
    std::unique_ptr<PaletteMatcher> matcher;
    ASSERT_TRUE(PaletteMatcher::create(matcher).isOk());
    std::vector<std::uint8_t> indices(pixels);
    std::vector<float> distances(pixels);
    for (std::size_t first = 0; first < pixels; first += 1000) {  // rows of 1000 pixels
      const std::size_t count = std::min<std::size_t>(1000, pixels - first);
      matcher->nearestWithDistances(
          std::span(rgba).subspan(4 * first, 4 * count),
          withLab ? std::span(lab).subspan(first, count) : std::span<Oklab>(),
          std::span(indices).subspan(first, count), std::span(distances).subspan(first, count));
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t want = fullSearch(palette, lab[i]);
      const float distance = std::sqrt(squaredDistance(lab[i], palette[want]));
      if ((indices[i] != want || distances[i] != distance) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << i << (withLab ? " with" : " without")
                      << " OKLab values: " << int{indices[i]} << " at " << distances[i]
                      << ", full search " << int{want} << " at " << distance;
      }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_LT(matcher->unmetPixels(), pixels);  // the few colours were met before
  }
}

// Each entry's colour gives the lowest index holding that colour, both as the
// nearest and as the exact match: the 21 whites give 1, the 4 blacks 0.
TEST_F(PaletteMatcherTest, PaletteColoursTakeTheirLowestIndex) {
  for (std::size_t index = 0; index < palette565.size(); ++index) {
    std::size_t lowest = 0;
    while (palette565[lowest] != palette565[index]) ++lowest;
    const Rgb colour = paletteColour(index);
    EXPECT_EQ(matcher_->nearest(colour), lowest) << "entry " << index;
    EXPECT_EQ(matcher_->exactIndex(colour), lowest) << "entry " << index;
    EXPECT_EQ(matcher_->colourOf(static_cast<std::uint8_t>(index)), colour) << "entry " << index;
  }
  EXPECT_EQ(matcher_->nearest({0, 0, 0}), 0);
  EXPECT_EQ(matcher_->nearest({255, 255, 255}), 1);
}

// One level off a palette colour in any channel is no palette colour (unless
// it is another entry).
TEST_F(PaletteMatcherTest, NeighboursOfPaletteColoursAreNotExact) {
  std::set<std::uint32_t> colours;
  for (std::size_t index = 0; index < palette565.size(); ++index) {
    const Rgb c = paletteColour(index);
    colours.insert(std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
  }
  for (const std::uint32_t packed : colours) {
    for (const std::uint32_t step : {1u << 16, 1u << 8, 1u}) {
      for (const std::uint32_t neighbour : {packed + step, packed - step}) {
        if (neighbour > 0xFFFFFF || colours.contains(neighbour)) continue;
        const Rgb colour{static_cast<std::uint8_t>(neighbour >> 16),
                         static_cast<std::uint8_t>(neighbour >> 8),
                         static_cast<std::uint8_t>(neighbour)};
        EXPECT_FALSE(matcher_->exactIndex(colour)) << std::hex << neighbour;
      }
    }
  }
}

// Greys and greens where the distance in OKLab keeps lightness and hue and a
// plain distance of 8-bit levels would not (its choice in the comments).
TEST_F(PaletteMatcherTest, ChosenGreysAndGreens) {
  struct Case {
    Rgb colour;
    std::uint8_t index;
  };
  const Case cases[] = {
      {{104, 104, 104}, 64},   // (107,109,107), a true grey; both agree
      {{24, 24, 24}, 12},      // (16,24,41), as dark; levels: (24,40,16), lighter and green
      {{128, 128, 128}, 90},   // (115,134,148); levels: (115,138,115), green
      {{200, 200, 200}, 234},  // (214,203,206), near neutral; levels: (198,186,206), lilac
      {{21, 64, 16}, 25},      // (24,65,24); both agree
      {{0, 96, 0}, 29},        // (57,97,24); levels: (24,65,24), darker
      {{0, 160, 0}, 81},       // (107,142,49); levels: (57,97,24), far darker
      {{0, 224, 0}, 163},      // (156,199,57), a light green; levels: (57,97,24), olive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matcher_->nearest(c.colour), c.index)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

}  // namespace
}  // namespace zendrel
