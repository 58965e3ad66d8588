// OKLab values of 8-bit sRGB colours, one at a time or a row at a time; both
// ways run the same float operations in the same order, so they agree exactly.
#include "colour/oklab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zendrel {
namespace {

// The sRGB transfer function: linear light of an encoded value from 0 to 1.
double decode(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// One Newton step towards r = y^(-1/3): r (4 - y r³) / 3, with no division;
// for a float, or for each lane of a Light.
template <typename Value>
Value inverseCubeRootStep(Value r, Value y) {
  return r * (4.0f / 3.0f) - (y * (1.0f / 3.0f)) * ((r * r) * (r * r));
}

// The cube root of y, 0 <= y <= 1: three Newton steps on y^(-1/3) from a guess
// read off y's bits (within 4 %) leave a relative error below 1e-6; then
// y × (y^(-1/3))². The steps run on y + 1e-20, which keeps r⁴ finite for 0 and
// equals y for every cone response of an 8-bit colour but black's (they are at
// least 1e-5); 0 gives exactly 0.
inline float cubeRoot(float y) {
  const float raised = y + 1e-20f;
  std::int32_t raisedBits = 0;
  std::memcpy(&raisedBits, &raised, sizeof raised);
  const auto guessBits =
      0x54A2FA8C - static_cast<std::int32_t>(static_cast<float>(raisedBits) * (1.0f / 3.0f));
  float r = 0;
  std::memcpy(&r, &guessBits, sizeof r);
  r = inverseCubeRootStep(r, raised);
  r = inverseCubeRootStep(r, raised);
  r = inverseCubeRootStep(r, raised);
  return y * r * r;
}

// Row `row` of a matrix times a vector, summed left to right.
inline float times(const std::array<float, 3>& row, float x, float y, float z) {
  return row[0] * x + row[1] * y + row[2] * z;
}

// Pixels a row is converted in at a time: small enough for the stack, large
// enough for the compiler's vector loops.
constexpr std::size_t kChunk = 64;

// Converts up to kChunk pixels: linear light, cone responses, cube roots,
// OKLab, each as a loop of its own over the chunk, one array per channel, so
// that all but the first and the last run as vector loops.
void convertChunk(const std::uint8_t* rgba, std::size_t count, Oklab* out) {
  const SrgbLevels& levels = SrgbLevels::get();
  // The vector loops run over whole vectors of 4: up to `padded`. The tail
  // past count is cleared; the rest is left uninitialised: clearing it all
  // costs more than it seems.
  const std::size_t padded = (count + 3) / 4 * 4;
  std::array<std::array<float, kChunk>, 3> linear;
  std::array<std::array<float, kChunk>, 3> values;
  for (auto& channel : linear) {
    std::fill(channel.begin() + static_cast<std::ptrdiff_t>(count),
              channel.begin() + static_cast<std::ptrdiff_t>(padded), 0.0f);
  }
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < 3; ++c) linear[c][i] = levels.linear(rgba[4 * i + c]);
  }
  for (std::size_t c = 0; c < 3; ++c) {
    const std::array<float, 3>& row = kConesFromLinear[c];
    for (std::size_t i = 0; i < padded; ++i) {
      values[c][i] = times(row, linear[0][i], linear[1][i], linear[2][i]);
    }
  }
  for (auto& cone : values) {
    for (std::size_t i = 0; i < padded; ++i) cone[i] = cubeRoot(cone[i]);
  }
  // The roots' OKLab values go where the linear light was.
  for (std::size_t c = 0; c < 3; ++c) {
    const std::array<float, 3>& row = kOklabFromRoots[c];
    for (std::size_t i = 0; i < padded; ++i) {
      linear[c][i] = times(row, values[0][i], values[1][i], values[2][i]);
    }
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = {linear[0][i], linear[1][i], linear[2][i]};
}

// cubeRoot on the lanes of `y` at once: the same guess and steps lane by
// lane.
Light cubeRoot(const Light& y) {
  using Bits = std::int32_t __attribute__((vector_size(16)));
  const Light raised = y + 1e-20f;
  const Bits guessBits =
      0x54A2FA8C -
      __builtin_convertvector(
          __builtin_convertvector(__builtin_bit_cast(Bits, raised), Light) * (1.0f / 3.0f), Bits);
  Light r = __builtin_bit_cast(Light, guessBits);
  r = inverseCubeRootStep(r, raised);
  r = inverseCubeRootStep(r, raised);
  r = inverseCubeRootStep(r, raised);
  return y * r * r;
}

// Column `column` of a matrix, in the first three lanes.
Light columnOf(const std::array<std::array<float, 3>, 3>& matrix, std::size_t column) {
  return Light{matrix[0][column], matrix[1][column], matrix[2][column], 0.0f};
}

}  // namespace

const SrgbLevels& SrgbLevels::get() {
  static const SrgbLevels levels;
  return levels;
}

SrgbLevels::SrgbLevels() {
  for (std::size_t level = 0; level < linear_.size(); ++level) {
    linear_[level] = static_cast<float>(decode(static_cast<double>(level) / 255));
  }
  // Step s stands for the values from s / kSteps up to (s + 1) / kSteps and
  // holds the level nearest to their middle. Walks up the levels as the value
  // grows: a level stays the answer while it is at least as near as the next.
  std::size_t level = 0;
  for (std::size_t step = 0; step <= kSteps; ++step) {
    const double value = (static_cast<double>(step) + 0.5) / kSteps;
    while (level < 255 && std::abs(linear_[level + 1] - value) < std::abs(linear_[level] - value)) {
      ++level;
    }
    nearest_[step] = static_cast<std::uint8_t>(level);
  }
}

// A matrix times a vector is the sum of its columns, each times one of the
// vector's values, left to right: in each lane the same operations as times().
Oklab toOklab(Rgb colour) {
  static const std::array<Light, 3> cones = {
      columnOf(kConesFromLinear, 0), columnOf(kConesFromLinear, 1), columnOf(kConesFromLinear, 2)};
  static const std::array<Light, 3> lab = {
      columnOf(kOklabFromRoots, 0), columnOf(kOklabFromRoots, 1), columnOf(kOklabFromRoots, 2)};
  const SrgbLevels& levels = SrgbLevels::get();
  const Light roots =
      cubeRoot(cones[0] * levels.linear(colour.red) + cones[1] * levels.linear(colour.green) +
               cones[2] * levels.linear(colour.blue));
  const Light result = lab[0] * roots[0] + lab[1] * roots[1] + lab[2] * roots[2];
  return {result[0], result[1], result[2]};
}

void toOklab(std::span<const std::uint8_t> rgba, std::span<Oklab> lab) {
  for (std::size_t first = 0; first < lab.size(); first += kChunk) {
    const std::size_t count = std::min(kChunk, lab.size() - first);
    convertChunk(rgba.data() + 4 * first, count, lab.data() + first);
  }
}

}  // namespace zendrel
