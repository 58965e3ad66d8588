// Finding, for any 8-bit colour, the index of the nearest colour of the fixed
// palette: nearest by squared distance in OKLab (colour/oklab.h), ties going to
// the lowest index, exactly as a search of all 256 entries finds it, without
// searching them all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "colour/oklab.h"
#include "colour/rgb.h"
#include "io/status.h"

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
// Not safe to use from two threads at once.
class PaletteMatcher {
 public:
  // Makes a matcher into `matcher`. It takes about 150 KiB at once, and reserves
  // room for the longest list every cell could have (7.3 MiB), of which only
  // the lists worked out are ever touched, some 60 KiB when all are. noMemory
  // when that cannot be had.
  static Status create(std::unique_ptr<PaletteMatcher>& matcher);

  // The index of the palette colour nearest to `colour`. A palette colour
  // gives the lowest index holding it: black 0, white 1.
  std::uint8_t nearest(Rgb colour);

  // The same, for a colour whose OKLab value `lab` (as toOklab gives it) is
  // known already.
  std::uint8_t nearest(Rgb colour, const Oklab& lab);

  // The lowest index holding exactly `colour`, or nothing when no palette
  // entry is that colour.
  std::optional<std::uint8_t> exactIndex(Rgb colour) const;

  // Palette entry `index` as an 8-bit colour and in OKLab.
  const Rgb& colourOf(std::uint8_t index) const { return colours_[index]; }
  const Oklab& oklabOf(std::uint8_t index) const { return oklab_[index]; }

 private:
  PaletteMatcher();

  std::uint32_t cellList(std::uint32_t cell);
  std::uint32_t buildList(std::uint32_t cell);
  std::size_t keepNearMiddle(const detail::CellCorners& corners,
                             std::array<std::uint8_t, 256>& kept) const;
  std::uint8_t searchList(std::uint32_t list, const Oklab& lab) const;

  std::array<Rgb, 256> colours_{};
  std::array<Oklab, 256> oklab_{};
  // Per entry p: the second OKLab matrix's transpose times p, and |p|², which
  // the bounds over a cell need.
  std::array<std::array<double, 4>, 256> weights_{};
  // The lowest index of each distinct palette colour, in index order.
  std::vector<std::uint8_t> distinct_;
  // Per cell: 0 while its list is not worked out, else the list's start in
  // lists_ times 256 plus its length.
  std::vector<std::uint32_t> cells_;
  // All lists worked out so far, one after another, each in index order.
  std::vector<std::uint8_t> lists_;
  // Open addressing from a packed colour to (index << 24 | colour), for
  // exactIndex; empty slots hold 0xFFFFFFFF.
  std::vector<std::uint32_t> exactSlots_;
};

}  // namespace zendrel
