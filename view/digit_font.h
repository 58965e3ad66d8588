// The digits 0 to 9 as glyphs of 3 × 5 pixels, for labels drawn on pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zendrel {

inline constexpr std::uint64_t kGlyphWidth = 3;
inline constexpr std::uint64_t kGlyphHeight = 5;

// Row y of digit d: bit 2 is its left pixel, bit 0 its right one.
inline constexpr std::array<std::array<std::uint8_t, kGlyphHeight>, 10> kDigitGlyphs = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

// The width in glyph pixels of `digits` drawn one pixel apart.
constexpr std::uint64_t labelWidth(std::string_view digits) {
  return digits.empty() ? 0 : digits.size() * (kGlyphWidth + 1) - 1;
}

// Whether pixel (x, y) of the label `digits`, drawn one pixel apart, is set;
// false outside the label and in the gaps.
constexpr bool labelPixel(std::string_view digits, std::uint64_t x, std::uint64_t y) {
  const std::uint64_t glyph = x / (kGlyphWidth + 1);
  const std::uint64_t column = x % (kGlyphWidth + 1);
  if (y >= kGlyphHeight || glyph >= digits.size() || column == kGlyphWidth) return false;
  const std::uint8_t row = kDigitGlyphs[static_cast<std::size_t>(digits[glyph] - '0')][y];
  return (row >> (kGlyphWidth - 1 - column) & 1) != 0;
}

}  // namespace zendrel
