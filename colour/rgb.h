// Turning a 16-bit colour into the 8-bit red, green and blue a picture file
// holds.
#pragma once

#include <array>
#include <cstdint>

#include "colour/palette.h"

namespace zendrel {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

namespace detail {
// Widens a channel of `bits` bits (5 or 6) to 8 by repeating its top bits
// below it, so that 0 stays 0 and all ones become 255.
constexpr std::uint8_t widen(std::uint32_t channel, int bits) {
  return static_cast<std::uint8_t>(channel << (8 - bits) | channel >> (2 * bits - 8));
}
}  // namespace detail

// The 8-bit channels of `value` read in `format`; only the low 16 bits count
// (bit 15 is ignored in Rgb555).
constexpr Rgb toRgb(PixelValue value, PixelFormat format) {
  if (format == PixelFormat::Rgb555) {
    return {detail::widen(value >> 10 & 31, 5), detail::widen(value >> 5 & 31, 5),
            detail::widen(value & 31, 5)};
  }
  return {detail::widen(value >> 11 & 31, 5), detail::widen(value >> 5 & 63, 6),
          detail::widen(value & 31, 5)};
}

// The palette as a picture file holds it: every entry of palette565 as 8-bit
// RGB. A palette picture with exactly these 256 colours keeps its indices
// when it is packed into a sprite file.
inline std::array<Rgb, 256> paletteAsRgb() {
  std::array<Rgb, 256> colours;
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = toRgb(palette565[i], PixelFormat::Rgb565);
  return colours;
}

}  // namespace zendrel
