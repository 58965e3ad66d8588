// The single palette entries of the colour cube's subcells of 4 × 4 × 4
// colours, worked out at build time (make_subcell_entries.cpp) by asking the
// palette matcher for every colour: three colours in four lie in a subcell
// whose colours all have the same nearest entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour/rgb.h"

namespace zendrel {

inline constexpr std::size_t kSubcellCount = std::size_t{64} * 64 * 64;

// The subcell of `colour`: subcells are numbered red, green, blue, by the top
// 6 bits of each level.
inline std::uint32_t subcellOf(Rgb colour) {
  return std::uint32_t{colour.red} >> 2 << 12 | std::uint32_t{colour.green} >> 2 << 6 |
         std::uint32_t{colour.blue} >> 2;
}

// Per subcell: 1 + the index of the palette entry nearest to every one of its
// colours, or 0 when its colours have more than one nearest entry. (Entry
// 255, which 1 + index cannot hold, is a second white and never the nearest.)
extern const std::array<std::uint8_t, kSubcellCount> kSubcellEntries;

}  // namespace zendrel
