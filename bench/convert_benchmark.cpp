// Timing the pixel lookup and a whole in-memory conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "app/convert.h"
#include "bench/random_sprite.h"
#include "colour/palette.h"

namespace zendrel {
namespace {

// A sink that accepts and forgets everything.
class DiscardingSink : public ByteSink {
 public:
  Status write(const void* /*data*/, std::size_t /*size*/) override { return Status::ok(); }
};

PixelFormat formatOf(const benchmark::State& state) {
  return state.range(0) == 555 ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
}

// Converts 1 MiB of random palette indices into pixel values.
void BM_LookupPixel(benchmark::State& state) {
  const PixelFormat format = formatOf(state);
  std::vector<std::uint8_t> indices(1 << 20);
  std::mt19937 random(1);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same input every run
  for (std::uint8_t& index : indices) index = static_cast<std::uint8_t>(random());
  std::vector<PixelValue> pixels(indices.size());
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < indices.size(); ++i) pixels[i] = lookupPixel(indices[i], format);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(indices.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(indices.size()));
}
BENCHMARK(BM_LookupPixel)->ArgName("format")->Arg(565)->Arg(555);

// Converts a sprite file of random images held in memory; the image file's
// bytes are thrown away. Bytes processed counts the sprite file's bytes.
void BM_ConvertSprite(benchmark::State& state) {
  const auto count = static_cast<std::uint16_t>(state.range(0));
  const auto width = static_cast<std::uint16_t>(state.range(1));
  const auto height = static_cast<std::uint16_t>(state.range(2));
  std::ostringstream file;
  writeRandomSprite(file, count, width, height);
  const auto fileSize = static_cast<std::int64_t>(file.view().size());
  std::istringstream sprite(std::move(file).str());
  DiscardingSink image;
  while (state.KeepRunning()) {
    const Status status = convertSprite(sprite, image, PixelFormat::Rgb565);
    if (!status.isOk()) state.SkipWithError(status.detail().c_str());
  }
  const std::int64_t pixels = std::int64_t{count} * width * height;
  state.SetBytesProcessed(state.iterations() * fileSize);
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_ConvertSprite)
    ->ArgNames({"count", "width", "height"})
    ->Args({4, 1024, 1024})
    ->Args({16384, 16, 16})
    ->Args({1000, 64, 64})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zendrel

BENCHMARK_MAIN();
