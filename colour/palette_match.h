// Finding, for any 8-bit colour, the index of the nearest colour of the fixed
// palette: nearest by squared distance in OKLab (colour/oklab.h), ties going to
// the lowest index, exactly as a search of all 256 entries finds it, without
// searching them all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/status.h"
#include "colour/oklab.h"
#include "colour/rgb.h"
#include "colour/subcell_entries.h"

namespace zendrel {

namespace detail {
struct CellCorners;
}  // namespace detail

// The matcher splits the 8-bit colour cube into 32,768 cells of 8 × 8 × 8
// colours and keeps, for each cell, the palette entries that can be nearest to
// one of its colours; the reasons are in palette_match.cpp. A cell's list is
// worked out the first time a colour in it is asked for, in about a
// microsecond (all of them would take some 40 ms); nearly half the cells have a
// single entry, which then needs no distance at all, and the rest two to eight.
// A colour asked for alone goes first to a table made at build time
// (colour/subcell_entries.h), which answers the three colours in four whose
// subcell of 4 × 4 × 4 colours has a single entry; the others are remembered
// as they are worked out, the last 65,536 of them, so that a colour asked for
// again mostly costs one lookup.
// Not safe to use from two threads at once.
class PaletteMatcher {
 public:
  // Makes a matcher into `matcher`. It takes about 700 KiB at once, and
  // reserves room for the longest list every cell could have (7.3 MiB), of
  // which only what is used is ever touched: some 60 KiB for all lists.
  // noMemory when that cannot be had.
  static Status create(std::unique_ptr<PaletteMatcher>& matcher);

  // The index of the palette colour nearest to `colour`. A palette colour
  // gives the lowest index holding it: black 0, white 1.
  std::uint8_t nearest(Rgb colour) {
    // Both tables, 256 KiB each, stay in the processor's cache.
    const std::uint8_t single = kSubcellEntries[subcellOf(colour)];
    if (single != 0) return single - 1;
    const std::uint32_t key = packed(colour);
    const std::uint32_t remembered = remembered_[rememberedSlotOf(key)];
    if (remembered >> 8 == key && remembered != kForgotten) {
      return static_cast<std::uint8_t>(remembered);
    }
    return learn(colour);
  }

  // The same for a row of pixels, 4 bytes each in `rgba` (red, green, blue,
  // alpha; alpha is ignored), whose OKLab values `lab` holds as toOklab gives
  // them, into `indices`: rgba holds 4 × indices.size() bytes and lab
  // indices.size() values. Many times faster than one colour at a time.
  void nearest(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
               std::span<std::uint8_t> indices);

  // The same for a row of pixels, 4 bytes each in `rgba` (alpha ignored), with
  // the distance in OKLab from each colour to the entry it got (0 for a
  // palette colour) into `distances`: rgba holds 4 × indices.size() bytes and
  // distances indices.size() values. `lab` is empty, or holds the pixels'
  // OKLab values as toOklab gives them, which spares working them out. The
  // last 16,384 colours met (192 KiB) are remembered with their index and
  // distance, so that a picture costs little more than a lookup for each
  // pixel whose colour was met before.
  void nearestWithDistances(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                            std::span<std::uint8_t> indices, std::span<float> distances);

  // How many pixels nearestWithDistances worked out rather than found among
  // the colours met before, so far: what the OKLab values it is given spare.
  std::uint64_t unmetPixels() const { return unmetPixels_; }

  // The lowest index holding exactly `colour`, or nothing when no palette
  // entry is that colour.
  std::optional<std::uint8_t> exactIndex(Rgb colour) const {
    if ((levelsUsed_[colour.red] & levelsUsed_[colour.green] >> 1 & levelsUsed_[colour.blue] >> 2 &
         1) == 0) {
      return std::nullopt;  // some channel's level is in no palette colour
    }
    const std::uint32_t key = packed(colour);
    for (std::uint32_t slot = slotOf(key); exactSlots_[slot] != kEmptySlot;
         slot = (slot + 1) % kSlotCount) {
      if ((exactSlots_[slot] & 0xFFFFFF) == key) return exactSlots_[slot] >> 24;
    }
    return std::nullopt;
  }

  // Palette entry `index` as an 8-bit colour and in OKLab.
  const Rgb& colourOf(std::uint8_t index) const { return colours_[index]; }
  const Oklab& oklabOf(std::uint8_t index) const { return oklab_[index]; }

 private:
  static constexpr std::uint32_t kSlotCount = 1024;
  static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

  static std::uint32_t packed(Rgb colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
  }
  static std::uint32_t slotOf(std::uint32_t key) { return (key * 0x9E3779B1u) >> 22; }
  // Cells are numbered red, green, blue: the top 5 bits of each level.
  static std::uint32_t cellOf(Rgb colour) {
    return std::uint32_t{colour.red} >> 3 << 10 | std::uint32_t{colour.green} >> 3 << 5 |
           std::uint32_t{colour.blue} >> 3;
  }

  PaletteMatcher();

  // A colour asked for alone and not remembered.
  std::uint8_t learn(Rgb colour);
  // The record of the cell of `colour`, its list worked out first if need be.
  std::uint64_t cellRecord(Rgb colour) {
    std::uint64_t& record = cells_[cellOf(colour)];
    if (record == 0) [[unlikely]]
      record = buildCell(cellOf(colour));
    return record;
  }
  std::uint64_t buildCell(std::uint32_t cell);
  std::size_t keepNearMiddle(const detail::CellCorners& corners,
                             std::array<std::uint8_t, 256>& kept) const;
  std::uint8_t search(std::uint64_t record, const Oklab& lab) const;
  static constexpr std::size_t kMissChunk = 64;
  std::size_t matchChunk(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                         std::span<std::uint8_t> indices, std::span<float> distances);
  void workOutChunk(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                    std::span<std::uint8_t> indices, std::span<float> distances);
  void workOut(const std::uint8_t* pixel, const Oklab& colourLab, std::uint8_t& index,
               float& distance);
  // After a chunk of which 3 in 4 pixels or more were not met before, the
  // next kUnlookedChunks are worked out without looking in met_ first: in a
  // picture of nearly all new colours, looking costs more than it finds.
  static constexpr std::uint32_t kUnlookedChunks = 63;

  // A colour met by nearestWithDistances: its packed colour plus 1 << 24
  // (0 for an empty slot), its index and its distance.
  struct Met {
    std::uint32_t key = 0;
    std::uint8_t index = 0;
    float distance = 0;
  };
  static constexpr std::uint32_t kMetSlots = 1 << 14;
  static std::uint32_t metKey(const std::uint8_t* pixel) {
    return packed({pixel[0], pixel[1], pixel[2]}) | 1u << 24;
  }
  static std::uint32_t metSlotOf(std::uint32_t key) { return (key * 0x9E3779B1u) >> 18; }

  std::array<Rgb, 256> colours_{};
  std::array<Oklab, 256> oklab_{};
  // Per entry p: the second OKLab matrix's transpose times p, and |p|², which
  // the bounds over a cell need.
  std::array<std::array<double, 4>, 256> weights_{};
  // The lowest index of each distinct palette colour, in index order.
  std::vector<std::uint8_t> distinct_;
  // Their OKLab values, lightness, a and b apart, in the same order.
  std::array<std::array<float, 256>, 3> distinctLab_{};
  // Per cell: 0 while its list is not worked out; else the list's first four
  // entries in bits 0-31 (its last entry repeated to fill four), where it
  // starts in lists_ in bits 32-55 and its length in bits 56-63.
  std::vector<std::uint64_t> cells_;
  // All lists worked out so far, one after another, each in index order.
  std::vector<std::uint8_t> lists_;
  // Colours asked for alone and worked out, direct-mapped: the packed colour
  // shifted left by 8, with its index in the low byte; kForgotten in a slot
  // that holds none, white with index 0, which is never remembered (white is
  // entry 1). A colour replaces whatever stood in its slot.
  static constexpr std::uint32_t kRememberedSlots = 1 << 16;
  static constexpr std::uint32_t kForgotten = 0xFFFFFF00;
  static std::uint32_t rememberedSlotOf(std::uint32_t key) { return (key * 0x9E3779B1u) >> 16; }
  std::vector<std::uint32_t> remembered_;
  // Per 8-bit level: bit 0, 1, 2 set when some palette colour has it in red,
  // green, blue.
  std::array<std::uint8_t, 256> levelsUsed_{};
  // Open addressing from a packed colour to (index << 24 | colour), for
  // exactIndex.
  std::array<std::uint32_t, kSlotCount> exactSlots_{};
  // Direct-mapped: a colour replaces whatever stood in its slot.
  std::vector<Met> met_;
  std::uint64_t unmetPixels_ = 0;
  std::uint32_t unlookedChunks_ = 0;  // chunks left to work out without looking
};

}  // namespace zendrel
