// Mapping a picture to palette indices row by row: each row's OKLab values are
// worked out in one go (or taken as given), then its pixels are matched,
// dithered or not, and measured against the colours they got.
#include "colour/dither.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/allocation.h"
#include "base/wording.h"

namespace zendrel {
namespace {

Rgb colourAt(const std::uint8_t* pixel) { return {pixel[0], pixel[1], pixel[2]}; }

// The rows being mapped did not fit in memory.
Status rowsOutOfMemory(std::uint32_t width, std::uint32_t height) {
  return Status::noMemory("the rows of " + std::to_string(std::uint64_t{width} * height) +
                          " pixels being mapped need more memory than could be had");
}

// Adds up the statistics, a row at a time: each row's sum of distances and
// largest distance in float, the picture's in double.
class Tally {
 public:
  explicit Tally(const PaletteMatcher& matcher) : matcher_(matcher) {}

  void addRow(std::span<const std::uint8_t> rgba, std::span<const std::uint8_t> indices,
              std::span<const float> distances) {
    float sum = 0;
    float largest = 0;
    std::uint64_t opaque = 0;
    for (std::size_t x = 0; x < indices.size(); ++x) {
      if (isTransparent(&rgba[4 * x])) continue;
      ++opaque;
      statistics_.inexactPixels += matcher_.colourOf(indices[x]) == colourAt(&rgba[4 * x]) ? 0 : 1;
      sum += distances[x];
      largest = std::max(largest, distances[x]);
    }
    statistics_.opaquePixels += opaque;
    statistics_.transparentPixels += indices.size() - opaque;
    sum_ += sum;
    largest_ = std::max(largest_, double{largest});
  }

  // ΔE is 100 times the distance.
  MatchStatistics result() const {
    MatchStatistics result = statistics_;
    if (result.opaquePixels > 0) {
      result.meanDeltaE = 100 * sum_ / static_cast<double>(result.opaquePixels);
    }
    result.largestDeltaE = 100 * largest_;
    return result;
  }

 private:
  const PaletteMatcher& matcher_;
  MatchStatistics statistics_;
  double sum_ = 0;
  double largest_ = 0;
};

// The distance in OKLab from each pixel's colour to the colour its index
// names, for the modes that match other colours than the pixel's own.
class Distances {
 public:
  Distances(const PaletteMatcher& matcher, std::uint32_t width) : matcher_(matcher), lab_(width) {}

  // The pixels' OKLab values: `lab` when it holds them, else worked out.
  std::span<const Oklab> labOf(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab) {
    if (!lab.empty()) return lab;
    toOklab(rgba, std::span(lab_).first(rgba.size() / 4));
    return std::span(lab_).first(rgba.size() / 4);
  }

  float distance(const Oklab& lab, std::uint8_t index) const {
    return std::sqrt(squaredDistance(lab, matcher_.oklabOf(index)));
  }

  // Every pixel's distance, `lab` as for labOf.
  void measure(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
               std::span<const std::uint8_t> indices, std::span<float> distances) {
    lab = labOf(rgba, lab);
    for (std::size_t x = 0; x < indices.size(); ++x) distances[x] = distance(lab[x], indices[x]);
  }

 private:
  const PaletteMatcher& matcher_;
  std::vector<Oklab> lab_;
};

// Where a pixel's index does not depend on dithering: a transparent pixel
// takes the transparent index, a palette colour its own.
class Settled {
 public:
  Settled(const PaletteMatcher& matcher, std::uint8_t transparentIndex)
      : matcher_(matcher), transparentIndex_(transparentIndex) {}

  std::optional<std::uint8_t> operator()(const std::uint8_t* pixel) const {
    if (isTransparent(pixel)) return transparentIndex_;
    return matcher_.exactIndex(colourAt(pixel));
  }

  std::uint8_t transparentIndex() const { return transparentIndex_; }

 private:
  const PaletteMatcher& matcher_;
  std::uint8_t transparentIndex_;
};

// Each pixel matched on its own.
class PlainRows {
 public:
  PlainRows(PaletteMatcher& matcher, const Settled& settled, std::uint32_t /*width*/)
      : matcher_(matcher), transparentIndex_(settled.transparentIndex()) {}

  void map(std::uint32_t /*y*/, std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
           std::span<std::uint8_t> indices, std::span<float> distances) {
    matcher_.nearestWithDistances(rgba, lab, indices, distances);
    for (std::size_t x = 0; x < indices.size(); ++x) {
      if (isTransparent(&rgba[4 * x])) indices[x] = transparentIndex_;
    }
  }

 private:
  PaletteMatcher& matcher_;
  std::uint8_t transparentIndex_;
};

// The 8 × 8 threshold pattern: every value 0 to 63 once, each next one as far
// as can be from those before it.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// How far the pattern moves each channel, in 8-bit levels: from -kSpread / 2 to
// +kSpread / 2. For colours halfway between neighbouring palette entries, 24
// brings the average light of a tile nearest to the colour (a ΔE of 0.4 on
// average, against 1.5 without the pattern); wider spreads help colours far
// outside the palette a little and add visible noise everywhere else.
constexpr int kSpread = 24;

// The pattern's offset at column x, row y, added to all three channels.
constexpr int orderedOffset(std::size_t x, std::uint32_t y) {
  return (2 * kBayer[y % 8][x % 8] + 1 - 64) * kSpread / 128;
}

std::uint8_t shifted(std::uint8_t level, int offset) {
  return static_cast<std::uint8_t>(std::clamp(level + offset, 0, 255));
}

// The threshold pattern added to each pixel that is not settled, the sum
// matched one colour at a time: sums met before cost one lookup, and a sum
// whose cell has a single entry needs no OKLab value.
class OrderedRows {
 public:
  OrderedRows(PaletteMatcher& matcher, const Settled& settled, std::uint32_t width)
      : matcher_(matcher), settled_(settled), distances_(matcher, width) {}

  void map(std::uint32_t y, std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
           std::span<std::uint8_t> indices, std::span<float> distances) {
    for (std::size_t x = 0; x < indices.size(); ++x) {
      const std::uint8_t* pixel = &rgba[4 * x];
      const std::optional<std::uint8_t> settled = settled_(pixel);
      if (settled) {
        indices[x] = *settled;
        continue;
      }
      const int offset = orderedOffset(x, y);
      indices[x] = matcher_.nearest(
          {shifted(pixel[0], offset), shifted(pixel[1], offset), shifted(pixel[2], offset)});
    }
    distances_.measure(rgba, lab, indices, distances);
  }

 private:
  PaletteMatcher& matcher_;
  const Settled& settled_;
  Distances distances_;
};

// Floyd-Steinberg error diffusion in linear light. The error is diffused in
// linear light because neighbouring pixels blend on the screen and in the eye
// as light: a mix whose average light equals the colour's looks like the
// colour, while averages in OKLab or in 8-bit levels come out too dark. Each
// pixel's colour plus the error it receives is clamped to 0..1 before it is
// matched, so the error a pixel passes on stays within ±1 a channel however far
// a colour lies outside the palette. Settled pixels take no error and pass on
// none.
class DiffusionRows {
 public:
  DiffusionRows(PaletteMatcher& matcher, const Settled& settled, std::uint32_t width)
      : matcher_(matcher),
        levels_(SrgbLevels::get()),
        settled_(settled),
        current_(std::size_t{width} + 2),
        next_(std::size_t{width} + 2),
        distances_(matcher, width) {
    for (std::size_t index = 0; index < paletteLight_.size(); ++index) {
      paletteLight_[index] = lightOf(matcher.colourOf(static_cast<std::uint8_t>(index)));
    }
  }

  // Even rows run left to right, odd rows right to left.
  void map(std::uint32_t y, std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
           std::span<std::uint8_t> indices, std::span<float> distances) {
    const Row row{rgba, distances_.labOf(rgba, lab), indices, distances};
    if (y % 2 == 0) {
      scan<1>(row);
    } else {
      scan<-1>(row);
    }
    std::swap(current_, next_);
    std::fill(next_.begin(), next_.end(), Light{});
  }

 private:
  Light lightOf(Rgb colour) const {
    return Light{levels_.linear(colour.red), levels_.linear(colour.green),
                 levels_.linear(colour.blue), 0.0f};
  }

  struct Row {
    std::span<const std::uint8_t> rgba;
    std::span<const Oklab> lab;
    std::span<std::uint8_t> indices;
    std::span<float> distances;
  };

  // One row in the direction kStep. Error slots are one to the right of their
  // pixel, so that the pixels beyond either edge have slots too. The error a
  // pixel receives from the one before it in the row is carried to it in
  // `received` rather than through current_, which it alone would read. Each
  // pixel's index hangs on the one before it; what does not (whether it is
  // settled, its light, its distance) runs alongside.
  template <int kStep>
  void scan(const Row& row) {
    const std::size_t width = row.indices.size();
    std::size_t slot = kStep > 0 ? 1 : width;
    Light received = current_[slot];
    for (std::size_t step = 0; step < width; ++step, slot += kStep) {
      const std::size_t x = slot - 1;
      const std::uint8_t* pixel = &row.rgba[4 * x];
      const Light& ahead = current_[slot + kStep];
      const std::optional<std::uint8_t> settled = settled_(pixel);
      if (settled) {
        row.indices[x] = *settled;
        received = ahead;
      } else {
        const Light wanted = clamped(lightOf(colourAt(pixel)) + received);
        // Kept in a register: read back from the row, the index would wait on
        // its own store.
        const std::uint8_t index = matcher_.nearest(levels_.nearestWithin(wanted));
        row.indices[x] = index;
        received = diffuse<kStep>(slot, wanted, paletteLight_[index], ahead);
      }
      row.distances[x] = distances_.distance(row.lab[x], row.indices[x]);
    }
  }

  // Each lane of `light` held to 0..1.
  static Light clamped(const Light& light) {
    const Light zero{};
    const Light one = zero + 1.0f;
    const Light raised = light < zero ? zero : light;
    return raised > one ? one : raised;
  }

  // Passes on what `wanted` lacks of `got`: 3/16, 5/16 and 1/16 to the pixels
  // behind, below and ahead in the next row; returns what the next pixel in
  // the row receives, `ahead` (its error slot) plus 7/16.
  template <int kStep>
  Light diffuse(std::size_t slot, const Light& wanted, const Light& got, const Light& ahead) {
    const Light error = wanted - got;
    next_[slot - kStep] += error * (3.0f / 16);
    next_[slot] += error * (5.0f / 16);
    next_[slot + kStep] += error * (1.0f / 16);
    return ahead + error * (7.0f / 16);
  }

  PaletteMatcher& matcher_;
  const SrgbLevels& levels_;
  const Settled& settled_;
  std::array<Light, 256> paletteLight_{};
  std::vector<Light> current_;
  std::vector<Light> next_;
  Distances distances_;
};

// A RowMapper that maps each row with a `Rows` and tallies it.
template <typename Rows>
class MapperOf final : public RowMapper {
 public:
  MapperOf(PaletteMatcher& matcher, std::uint32_t width, std::uint32_t height,
           const MatchOptions& options)
      : width_(width),
        height_(height),
        refuseTransparent_(!options.transparentIndex),
        settled_(matcher, options.transparentIndex.value_or(0)),
        rows_(matcher, settled_, width),
        tally_(matcher),
        distances_(width) {}

  Status map(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
             std::span<std::uint8_t> indices) override {
    Status status = checkRows(rgba, lab, indices);
    if (status.isOk() && refuseTransparent_) {
      const std::optional<std::string> where = firstTransparentPixel(rgba, width_, y_);
      if (where)
        status = Status::unsuitable(*where + ", and no index was given for transparent pixels");
    }
    if (!status.isOk()) return status;
    try {
      mapRows(rgba, lab, indices,
              width_ == 0 ? 0 : static_cast<std::uint32_t>(indices.size() / width_));
      return Status::ok();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return rowsOutOfMemory(width_, height_);
  }

  MatchStatistics statistics() const override { return tally_.result(); }

 private:
  // Damaged unless the spans hold whole rows, as many as are left at most, and
  // as many OKLab values as pixels where they are given.
  Status checkRows(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                   std::span<std::uint8_t> indices) const {
    const std::uint64_t rows = width_ == 0 ? 0 : indices.size() / width_;
    if (rgba.size() % 4 != 0 || rgba.size() / 4 != indices.size() ||
        rows * width_ != indices.size() || rows > height_ - y_) {
      return Status::damaged("the rows hold " + std::to_string(rgba.size()) +
                             " bytes of pixels and room for " + std::to_string(indices.size()) +
                             " indices, but rows of " + std::to_string(width_) +
                             " pixels take 4 bytes and one index a pixel, and " +
                             counted(height_ - y_, "row is", "rows are") + " left");
    }
    if (!lab.empty() && lab.size() != indices.size()) {
      return Status::damaged("the rows hold " + std::to_string(lab.size()) + " OKLab values for " +
                             std::to_string(indices.size()) + " pixels");
    }
    return Status::ok();
  }

  void mapRows(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
               std::span<std::uint8_t> indices, std::uint32_t rows) {
    for (std::uint32_t y = 0; y < rows; ++y, ++y_) {
      const std::size_t first = std::size_t{y} * width_;
      const auto pixels = rgba.subspan(4 * first, 4 * std::size_t{width_});
      const auto row = indices.subspan(first, width_);
      rows_.map(y_, pixels, lab.empty() ? lab : lab.subspan(first, width_), row, distances_);
      tally_.addRow(pixels, row, distances_);
    }
  }

  const std::uint32_t width_;
  const std::uint32_t height_;
  const bool refuseTransparent_;
  const Settled settled_;
  Rows rows_;
  Tally tally_;
  std::vector<float> distances_;
  std::uint32_t y_ = 0;  // the picture's row mapped next
};

// The mapper for `options`' dither mode.
std::unique_ptr<RowMapper> mapperFor(PaletteMatcher& matcher, std::uint32_t width,
                                     std::uint32_t height, const MatchOptions& options) {
  if (options.dither == Dither::FloydSteinberg) {
    return std::make_unique<MapperOf<DiffusionRows>>(matcher, width, height, options);
  }
  if (options.dither == Dither::Ordered) {
    return std::make_unique<MapperOf<OrderedRows>>(matcher, width, height, options);
  }
  return std::make_unique<MapperOf<PlainRows>>(matcher, width, height, options);
}

// Whether any pixel of `rgba` is transparent: the top bits of all alphas,
// ANDed in a loop that compilers run many pixels at a time.
bool anyTransparent(std::span<const std::uint8_t> rgba) {
  static_assert(kOpaqueAlpha == 0x80, "transparent is the alpha's top bit clear");
  std::uint8_t all = 0xFF;
  for (std::size_t at = 3; at < rgba.size(); at += 4) all &= rgba[at];
  return all < kOpaqueAlpha;
}

}  // namespace

std::optional<std::string> firstTransparentPixel(std::span<const std::uint8_t> rgba,
                                                 std::uint32_t width, std::uint32_t firstRow) {
  constexpr std::size_t kBlock = std::size_t{4} * 1024;  // bytes of the pixels looked at in one go
  std::size_t at = 0;
  while (at + kBlock <= rgba.size() && !anyTransparent(rgba.subspan(at, kBlock))) at += kBlock;
  for (; at + 3 < rgba.size(); at += 4) {
    if (!isTransparent(&rgba[at])) continue;
    const std::size_t pixel = at / 4;
    return "pixel " + std::to_string(pixel % width) + ", " +
           std::to_string(firstRow + pixel / width) + " is transparent (alpha " +
           std::to_string(rgba[at + 3]) + ")";
  }
  return std::nullopt;
}

Status RowMapper::create(PaletteMatcher& matcher, std::uint32_t width, std::uint32_t height,
                         const MatchOptions& options, std::unique_ptr<RowMapper>& mapper) {
  try {
    mapper = mapperFor(matcher, width, height, options);
    return Status::ok();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return rowsOutOfMemory(width, height);
}

Status mapToPalette(PaletteMatcher& matcher, const RgbaPicture& picture,
                    const MatchOptions& options, std::span<std::uint8_t> indices,
                    MatchStatistics& statistics) {
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  if (picture.rgba.size() % 4 != 0 || picture.rgba.size() / 4 != pixels ||
      indices.size() != pixels) {
    return Status::damaged("the picture holds " + std::to_string(picture.rgba.size()) +
                           " bytes of pixels and room for " + std::to_string(indices.size()) +
                           " indices, but " + std::to_string(picture.width) + " x " +
                           std::to_string(picture.height) +
                           " pixels take 4 bytes and one index each");
  }
  if (!picture.lab.empty() && picture.lab.size() != pixels) {
    return Status::damaged("the picture holds " + std::to_string(picture.lab.size()) +
                           " OKLab values for " + std::to_string(pixels) + " pixels");
  }
  std::unique_ptr<RowMapper> mapper;
  Status status = RowMapper::create(matcher, picture.width, picture.height, options, mapper);
  if (status.isOk()) status = mapper->map(picture.rgba, picture.lab, indices);
  if (status.isOk()) statistics = mapper->statistics();
  return status;
}

Status mapToPalette(PaletteMatcher& matcher, const RgbaPicture& picture,
                    const MatchOptions& options, std::vector<std::uint8_t>& indices,
                    MatchStatistics& statistics) {
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  std::vector<std::uint8_t> mapped;
  Status status = reserveRoom(
      mapped, pixels, [&] { return "the indices of " + std::to_string(pixels) + " pixels"; });
  if (!status.isOk()) return status;
  mapped.resize(pixels);
  status = mapToPalette(matcher, picture, options, std::span(mapped), statistics);
  if (status.isOk()) indices = std::move(mapped);
  return status;
}

}  // namespace zendrel
