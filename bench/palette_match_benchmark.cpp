// Timing the mapping of a 4096 × 4096 photo-like picture to palette indices in
// each dither mode, with a new palette matcher per run (as a program run has)
// and with one that has seen the picture before.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "colour/dither.h"

namespace zendrel {
namespace {

constexpr std::uint32_t kSide = 4096;

std::uint8_t level(double value) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

// Smooth gradients of every hue and lightness, like a photograph's sky, skin
// and shadows, with sensor-like noise of a few levels on top.
std::vector<std::uint8_t> photoLikePicture() {
  std::vector<std::uint8_t> rgba(4 * std::size_t{kSide} * kSide);
  std::mt19937 random(3);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same picture every run
  std::normal_distribution<double> noise(0, 2.5);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      const double u = x / double{kSide};
      const double v = y / double{kSide};
      const double light = 40 + 180 * v + 30 * std::sin(9 * u + 4 * v);
      const std::size_t at = 4 * (std::size_t{y} * kSide + x);
      rgba[at] = level(light + 60 * std::sin(6.3 * u) + noise(random));
      rgba[at + 1] = level(light + 50 * std::sin(5.1 * u + 2 * v + 2) + noise(random));
      rgba[at + 2] = level(light + 70 * std::cos(4.2 * u - 3 * v) + noise(random));
      rgba[at + 3] = 255;
    }
  }
  return rgba;
}

const std::vector<std::uint8_t>& picture() {
  static const std::vector<std::uint8_t> rgba = photoLikePicture();
  return rgba;
}

// Arguments: the dither mode (0 none, 1 Floyd-Steinberg, 2 ordered), and 1 for
// a new matcher every run or 0 for one matcher throughout.
void BM_MapPicture(benchmark::State& state) {
  const RgbaPicture view{picture(), kSide, kSide};
  const MatchOptions options{static_cast<Dither>(state.range(0)), std::nullopt};
  const bool fresh = state.range(1) != 0;
  std::unique_ptr<PaletteMatcher> matcher;
  std::vector<std::uint8_t> indices;
  MatchStatistics statistics;
  while (state.KeepRunning()) {
    Status status = fresh || !matcher ? PaletteMatcher::create(matcher) : Status::ok();
    if (status.isOk()) status = mapToPalette(*matcher, view, options, indices, statistics);
    if (!status.isOk()) state.SkipWithError(status.detail().c_str());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kSide} * kSide);
  state.counters["inexact"] = static_cast<double>(statistics.inexactPixels);
  state.counters["meanDeltaE"] = statistics.meanDeltaE;
  state.counters["largestDeltaE"] = statistics.largestDeltaE;
}
BENCHMARK(BM_MapPicture)
    ->ArgNames({"dither", "fresh"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zendrel

BENCHMARK_MAIN();
