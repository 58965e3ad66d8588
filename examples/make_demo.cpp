// zendrel_make_demo <out.spr>: writes the bundled example sprite file, a
// smiley, a heart, an arrow and a strip of every colour of the palette. Each
// picture is drawn below as rows of characters, top row first, one character
// per pixel; the legend gives each character's palette index.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/sprite_writer.h"
#include "io/byte_sink.h"

namespace zendrel {
namespace {

// Palette indices picked for their colours.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 1;
constexpr std::uint8_t kYellow = 184;      // 0xFF81
constexpr std::uint8_t kRed = 126;         // 0xD163
constexpr std::uint8_t kDarkRed = 105;     // 0xA8C2
constexpr std::uint8_t kBlue = 76;         // 0x4AF8
constexpr std::uint8_t kFirstColour = 11;  // indices 11 to 241 are the colours
constexpr std::uint8_t kLastColour = 241;  // that are neither black nor white

constexpr std::optional<std::uint8_t> paletteIndexOf(char c) {
  switch (c) {
    case '.':
      return kWhite;
    case '#':
      return kBlack;
    case 'y':
      return kYellow;
    case 'r':
      return kRed;
    case 'R':
      return kDarkRed;
    case 'b':
      return kBlue;
    default:
      return std::nullopt;
  }
}

using Picture = std::span<const std::string_view>;

// True when every row is as long as the first and every character is in the
// legend.
constexpr bool drawable(Picture rows) {
  for (std::string_view row : rows) {
    if (row.size() != rows.front().size()) return false;
    for (char c : row) {
      if (!paletteIndexOf(c)) return false;
    }
  }
  return !rows.empty();
}

constexpr std::string_view kSmiley[] = {
    "................", ".....######.....", "...##yyyyyy##...", "..#yyyyyyyyyy#..",
    ".#yyyyyyyyyyyy#.", ".#yyy##yy##yyy#.", "#yyyy##yy##yyyy#", "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#", "#yy#yyyyyyyy#yy#", ".#yy#yyyyyy#yy#.", ".#yyy######yyy#.",
    "..#yyyyyyyyyy#..", "...##yyyyyy##...", ".....######.....", "................",
};
static_assert(drawable(kSmiley));

constexpr std::string_view kHeart[] = {
    "........................", "........................", "........................",
    "....RRRRR......RRRRR....", "...RrrrrrR....RrrrrrR...", "..RrrrrrrrR..RrrrrrrrR..",
    ".RrrrrrrrrrRRrrrrrrrrrR.", ".RrrrrrrrrrrrrrrrrrrrrR.", ".RrrrrrrrrrrrrrrrrrrrrR.",
    ".RrrrrrrrrrrrrrrrrrrrrR.", ".RrrrrrrrrrrrrrrrrrrrrR.", "..RrrrrrrrrrrrrrrrrrrR..",
    "..RrrrrrrrrrrrrrrrrrrR..", "...RrrrrrrrrrrrrrrrrR...", "....RrrrrrrrrrrrrrrR....",
    ".....RrrrrrrrrrrrrR.....", "......RrrrrrrrrrrR......", ".......RrrrrrrrrR.......",
    "........RrrrrrrR........", ".........RrrrrR.........", "..........RrrR..........",
    "...........RR...........", "........................", "........................",
};
static_assert(drawable(kHeart));

constexpr std::string_view kArrow[] = {
    "................................", "................bb..............",
    "................bbbb............", "................bbbbbb..........",
    "................bbbbbbbb........", "..bbbbbbbbbbbbbbbbbbbbbbbb......",
    "..bbbbbbbbbbbbbbbbbbbbbbbbbb....", "..bbbbbbbbbbbbbbbbbbbbbbbbbbbb..",
    "..bbbbbbbbbbbbbbbbbbbbbbbbbbbb..", "..bbbbbbbbbbbbbbbbbbbbbbbbbb....",
    "..bbbbbbbbbbbbbbbbbbbbbbbb......", "................bbbbbbbb........",
    "................bbbbbb..........", "................bbbb............",
    "................bb..............", "................................",
};
static_assert(drawable(kArrow));

IndexedImage draw(Picture rows) {
  std::vector<std::uint8_t> indices;
  for (std::string_view row : rows) {
    for (char c : row) indices.push_back(*paletteIndexOf(c));
  }
  return {static_cast<std::uint16_t>(rows.front().size()), static_cast<std::uint16_t>(rows.size()),
          indices};
}

// Every colour of the palette from left to right, one column each, 8 rows.
IndexedImage colourStrip() {
  constexpr std::uint16_t kWidth = kLastColour - kFirstColour + 1;
  constexpr std::uint16_t kHeight = 8;
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < kHeight; ++y) {
    for (int index = kFirstColour; index <= kLastColour; ++index) {
      indices.push_back(static_cast<std::uint8_t>(index));
    }
  }
  return {kWidth, kHeight, indices};
}

// The sprite file of `images`, stored one after another after the table.
std::string spriteFileOf(const std::vector<IndexedImage>& images) {
  std::vector<ImageHeader> headers;
  MemorySink sprite;
  if (!planSpriteHeaders(images, headers).isOk() ||
      !writeSpriteFile(sprite, headers, images).isOk()) {
    return "";
  }
  return sprite.bytes();
}

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  using namespace zendrel;
  if (argc != 2) {
    std::cerr << "usage: zendrel_make_demo <out.spr>\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << spriteFileOf({draw(kSmiley), draw(kHeart), draw(kArrow), colourStrip()});
  out.close();
  if (!out) {
    std::cerr << "Could not write sprite file: " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
