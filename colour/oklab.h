// Colours in OKLab, the perceptual space in which zendrel measures how far
// apart two colours look: an 8-bit sRGB colour goes through the sRGB transfer
// function to linear light, then through OKLab's cone matrix, cube roots and
// second matrix. The distance of two colours is the squared Euclidean distance
// of their OKLab values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "colour/rgb.h"

namespace zendrel {

// A colour in OKLab: lightness from 0 (black) to 1 (white); a and b are the
// green-red and blue-yellow axes, within about ±0.33 for sRGB colours.
struct Oklab {
  float lightness = 0;
  float a = 0;
  float b = 0;

  bool operator==(const Oklab&) const = default;
};

// Linear light of red, green and blue in the first three lanes of a vector of
// four floats, the fourth 0: the vector extension of GCC and Clang works on all
// lanes at once where the target has vectors and lane by lane where it has
// not. Each lane takes the same float operations as its channel would alone,
// so the results are the same either way.
using Light = float __attribute__((vector_size(16)));

// The sRGB transfer function both ways, as tables.
class SrgbLevels {
 public:
  // The tables, built on first use.
  static const SrgbLevels& get();

  // Linear light, from 0 to 1, of an 8-bit sRGB level.
  float linear(std::uint8_t level) const { return linear_[level]; }

  // The 8-bit level whose linear light is nearest to `value`, which counts as
  // 0 below 0 and as 1 above 1; nearest to within 1/65535 of linear light.
  std::uint8_t nearest(float value) const {
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return nearest_[static_cast<std::uint32_t>(clamped * kSteps)];
  }
  // The same for the three channels of `light` at once, each already within 0
  // to 1.
  Rgb nearestWithin(const Light& light) const {
    using Steps = std::int32_t __attribute__((vector_size(16)));
    const Steps steps = __builtin_convertvector(light * static_cast<float>(kSteps), Steps);
    return {nearest_[static_cast<std::uint32_t>(steps[0])],
            nearest_[static_cast<std::uint32_t>(steps[1])],
            nearest_[static_cast<std::uint32_t>(steps[2])]};
  }

 private:
  static constexpr std::size_t kSteps = 65535;
  SrgbLevels();

  std::array<float, 256> linear_{};
  std::array<std::uint8_t, kSteps + 1> nearest_{};
};

// OKLab's matrices: linear sRGB to cone responses (l, m, s), and the cube roots
// of the cone responses to OKLab (lightness, a, b). All entries of the first
// are positive, so each cone response grows with each channel.
inline constexpr std::array<std::array<float, 3>, 3> kConesFromLinear = {{
    {0.4122214708f, 0.5363325363f, 0.0514459929f},
    {0.2119034982f, 0.6806995451f, 0.1073969566f},
    {0.0883024619f, 0.2817188376f, 0.6299787005f},
}};
inline constexpr std::array<std::array<float, 3>, 3> kOklabFromRoots = {{
    {0.2104542553f, 0.7936177850f, -0.0040720468f},
    {1.9779984951f, -2.4285922050f, 0.4505937099f},
    {0.0259040371f, 0.7827717662f, -0.8086757660f},
}};

// The OKLab value of an 8-bit sRGB colour, computed in float arithmetic: each
// component lies within 2e-6 of the exact value for the tables and matrices
// above (the cube root is taken by Newton's method to a relative error below
// 1e-6).
Oklab toOklab(Rgb colour);

// The OKLab values of the pixels in `rgba`, 4 bytes each (red, green, blue,
// alpha; alpha is ignored), into `lab`, one per pixel; rgba holds at least
// 4 × lab.size() bytes. Each value is exactly what toOklab gives for that
// pixel; many pixels at a time are several times faster.
void toOklab(std::span<const std::uint8_t> rgba, std::span<Oklab> lab);

// The squared Euclidean distance of two OKLab colours: the distance the palette
// matcher minimises. 100 times its square root is the colour difference ΔE.
inline float squaredDistance(const Oklab& x, const Oklab& y) {
  const float dl = x.lightness - y.lightness;
  const float da = x.a - y.a;
  const float db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

}  // namespace zendrel
