// The palette matcher: per cell of the colour cube, the palette entries that
// can be nearest to one of its colours, worked out on first use from bounds
// that hold for the whole cell.
//
// Why a list holds the nearest entry: an entry p is left out of a cell's list
// only when some entry q is nearer than p to every colour of the cell. For a
// colour x in OKLab, |x - p|² - |x - q|² = 2 x·(q - p) + |p|² - |q|², which is
// linear in x; x is the second OKLab matrix times the cube roots of the cone
// responses, so the difference is k + Σ u_j ∛y_j for the cone responses y_j and
// constants k, u_j. Over a cell each channel's linear light lies in an interval,
// so the cone responses lie in the parallelepiped the first matrix makes of that
// box, spanned by the images of the cell's 8 corners. Terms with u_j >= 0 are
// concave in y_j; terms with u_j < 0 are convex and no lower than their tangent
// at the middle of y_j's range. With those tangents the sum is concave, so its
// least value over the parallelepiped is at a corner: if that is above zero,
// with room for float rounding, q beats p at every colour of the cell, and p
// cannot be the nearest entry, nor tie with it.
#include "colour/palette_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <span>

#include "colour/palette.h"

namespace zendrel {

namespace detail {

using Vector = std::array<double, 3>;
using Corners = std::array<double, 8>;

// A cell seen from cone space. Per cone response j and corner: the cube root of
// the response, and the tangent of the cube root at t_j, the middle of the
// response's range over the cell. Also the OKLab point of the cube roots of t,
// and the cell's reach: no colour of the cell is farther from that point.
struct CellCorners {
  std::array<Corners, 3> roots{};
  std::array<Corners, 3> tangents{};
  Vector middle{};
  double reach = 0;
};
}  // namespace detail

namespace {

using detail::CellCorners;
using detail::Corners;
using detail::Vector;

// Cells are 8 levels wide in each channel: 32 × 32 × 32 of them.
constexpr std::uint32_t kCellCount = 32 * 32 * 32;
constexpr std::uint32_t kCellWidth = 8;

// Room for rounding in the bounds, both on differences of squared distances
// and on distances. toOklab is within 2e-6 of the exact value per component,
// 3.5e-6 in all, which moves a distance by as much and a difference of squared
// distances by at most 2 × 3.5e-6 × |q - p| < 2e-5 (palette entries lie less
// than 2 apart); the float distances themselves round by less than 1e-6.
constexpr double kRoundingRoom = 1e-4;

using Weights = std::array<double, 4>;

// The cube root of y >= 0, within 1e-15 of it: a guess read off y's bits
// (within some 5 %), then four Newton steps, each of which squares the
// relative error. Much cheaper than std::cbrt, and far closer than the bounds'
// rounding room needs.
double cubeRootOf(double y) {
  if (y <= 0) return 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &y, sizeof y);
  bits = bits / 3 + 0x2A9F7893782DA1CE;
  double root = 0;
  std::memcpy(&root, &bits, sizeof root);
  for (int step = 0; step < 4; ++step) root -= (root * root * root - y) / (3 * root * root);
  return root;
}

double length(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The second OKLab matrix times v.
Vector oklabFromRoots(const Vector& v) {
  Vector lab{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) lab[i] += double{kOklabFromRoots[i][j]} * v[j];
  }
  return lab;
}

// The cone responses at a corner of the cell whose lowest levels are `low`.
// Corners are numbered by bits: bit 0 red, 1 green, 2 blue, set for the
// highest level of the cell.
Vector cornerCones(const Rgb& low, unsigned corner) {
  const SrgbLevels& levels = SrgbLevels::get();
  const auto linear = [&](std::uint8_t base, unsigned bit) {
    const unsigned offset = (corner >> bit & 1) * (kCellWidth - 1);
    return double{levels.linear(static_cast<std::uint8_t>(base + offset))};
  };
  const Vector rgb{linear(low.red, 0), linear(low.green, 1), linear(low.blue, 2)};
  Vector cones{};
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) cones[j] += double{kConesFromLinear[j][i]} * rgb[i];
  }
  return cones;
}

// The cube roots and tangents of a cell's corners; every cone response is least
// at corner 0 and greatest at corner 7.
CellCorners rootsOf(std::uint32_t cell) {
  const Rgb low{static_cast<std::uint8_t>(cell / (32 * 32) * kCellWidth),
                static_cast<std::uint8_t>(cell / 32 % 32 * kCellWidth),
                static_cast<std::uint8_t>(cell % 32 * kCellWidth)};
  std::array<Vector, 8> cones{};
  for (unsigned corner = 0; corner < 8; ++corner) cones[corner] = cornerCones(low, corner);
  CellCorners corners;
  Vector middleRoots{};
  for (std::size_t j = 0; j < 3; ++j) {
    const double middle = (cones[0][j] + cones[7][j]) / 2;
    middleRoots[j] = cubeRootOf(middle);
    for (unsigned corner = 0; corner < 8; ++corner) {
      corners.roots[j][corner] = cubeRootOf(cones[corner][j]);
      corners.tangents[j][corner] =
          middleRoots[j] + (cones[corner][j] - middle) / (3 * middleRoots[j] * middleRoots[j]);
    }
  }
  corners.middle = oklabFromRoots(middleRoots);
  return corners;
}

// The reach: a colour's cube roots are its tangents less a gap, which is at
// most the larger of the gaps at corners 0 and 7 (tangent less cube root is
// convex); the tangents are linear in the cone responses, so their OKLab point
// is farthest from the middle at a corner.
double reachOf(const CellCorners& corners) {
  double tangentReach = 0;
  for (unsigned corner = 0; corner < 8; ++corner) {
    const Vector tangent{corners.tangents[0][corner], corners.tangents[1][corner],
                         corners.tangents[2][corner]};
    const Vector lab = oklabFromRoots(tangent);
    tangentReach =
        std::max(tangentReach, length({lab[0] - corners.middle[0], lab[1] - corners.middle[1],
                                       lab[2] - corners.middle[2]}));
  }
  Vector gapReach{};
  for (std::size_t j = 0; j < 3; ++j) {
    const double gap = std::max(corners.tangents[j][0] - corners.roots[j][0],
                                corners.tangents[j][7] - corners.roots[j][7]);
    for (std::size_t i = 0; i < 3; ++i)
      gapReach[i] += std::abs(double{kOklabFromRoots[i][j]}) * gap;
  }
  return tangentReach + length(gapReach);
}

CellCorners cornersOf(std::uint32_t cell) {
  CellCorners corners = rootsOf(cell);
  corners.reach = reachOf(corners);
  return corners;
}

// What beatsEverywhere needs of an OKLab colour x: the second OKLab matrix's
// transpose times x, and |x|².
Weights weightsOf(const Oklab& x) {
  const Vector lab{x.lightness, x.a, x.b};
  Weights weights{};
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i)
      weights[j] += static_cast<double>(kOklabFromRoots[i][j]) * lab[i];
  }
  weights[3] = lab[0] * lab[0] + lab[1] * lab[1] + lab[2] * lab[2];
  return weights;
}

// True when q is nearer than p to every colour of the cell, by more than
// rounding could blur. u_j is twice the difference of their weights.
bool beatsEverywhere(const CellCorners& corners, const Weights& q, const Weights& p) {
  Corners sums{};
  for (std::size_t j = 0; j < 3; ++j) {
    const double u = 2 * (q[j] - p[j]);
    const Corners& values = u >= 0 ? corners.roots[j] : corners.tangents[j];
    for (unsigned corner = 0; corner < 8; ++corner) sums[corner] += u * values[corner];
  }
  return p[3] - q[3] + *std::min_element(sums.begin(), sums.end()) > kRoundingRoom;
}

}  // namespace

Status PaletteMatcher::create(std::unique_ptr<PaletteMatcher>& matcher) {
  try {
    matcher.reset(new PaletteMatcher());
    return Status::ok();
  } catch (const std::bad_alloc&) {
  }
  return Status::noMemory(
      "the palette matcher's tables need 8 MiB of memory, more than could be had");
}

PaletteMatcher::PaletteMatcher()
    : colours_(paletteAsRgb()),
      cells_(kCellCount, 0),
      remembered_(kRememberedSlots, kForgotten),
      met_(kMetSlots) {
  exactSlots_.fill(kEmptySlot);
  for (std::size_t index = 0; index < palette565.size(); ++index) {
    oklab_[index] = toOklab(colours_[index]);
    weights_[index] = weightsOf(oklab_[index]);
    const Rgb& colour = colours_[index];
    levelsUsed_[colour.red] |= 1;
    levelsUsed_[colour.green] |= 2;
    levelsUsed_[colour.blue] |= 4;
    if (exactIndex(colours_[index])) continue;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      distinctLab_[channel][distinct_.size()] = channel == 0   ? oklab_[index].lightness
                                                : channel == 1 ? oklab_[index].a
                                                               : oklab_[index].b;
    }
    distinct_.push_back(static_cast<std::uint8_t>(index));
    std::uint32_t slot = slotOf(packed(colours_[index]));
    while (exactSlots_[slot] != kEmptySlot) slot = (slot + 1) % kSlotCount;
    exactSlots_[slot] = static_cast<std::uint32_t>(index) << 24 | packed(colours_[index]);
  }
  lists_.reserve(std::size_t{kCellCount} * distinct_.size());
}

// A colour asked for alone and not remembered: its cell's single entry, or the
// nearest of its cell's list, remembered.
std::uint8_t PaletteMatcher::learn(Rgb colour) {
  const std::uint64_t record = cellRecord(colour);
  const std::uint8_t index =
      record >> 56 == 1 ? static_cast<std::uint8_t>(record) : search(record, toOklab(colour));
  const std::uint32_t key = packed(colour);
  remembered_[rememberedSlotOf(key)] = key << 8 | index;
  return index;
}

void PaletteMatcher::nearest(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                             std::span<std::uint8_t> indices) {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = search(cellRecord({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]}), lab[i]);
  }
}

void PaletteMatcher::nearestWithDistances(std::span<const std::uint8_t> rgba,
                                          std::span<const Oklab> lab,
                                          std::span<std::uint8_t> indices,
                                          std::span<float> distances) {
  for (std::size_t first = 0; first < indices.size(); first += kMissChunk) {
    const std::size_t count = std::min(kMissChunk, indices.size() - first);
    const auto chunkRgba = rgba.subspan(4 * first, 4 * count);
    const auto chunkLab = lab.empty() ? lab : lab.subspan(first, count);
    const auto chunkIndices = indices.subspan(first, count);
    const auto chunkDistances = distances.subspan(first, count);
    if (unlookedChunks_ > 0) {
      --unlookedChunks_;
      workOutChunk(chunkRgba, chunkLab, chunkIndices, chunkDistances);
    } else if (matchChunk(chunkRgba, chunkLab, chunkIndices, chunkDistances) >= count * 3 / 4) {
      unlookedChunks_ = kUnlookedChunks;
    }
  }
}

// Up to kMissChunk pixels: those met before from met_, then the rest all in
// one go, their OKLab values taken from `lab` or worked out in one loop, each
// remembered. Returns how many were not met before.
std::size_t PaletteMatcher::matchChunk(std::span<const std::uint8_t> rgba,
                                       std::span<const Oklab> lab, std::span<std::uint8_t> indices,
                                       std::span<float> distances) {
  std::array<std::uint8_t, kMissChunk> missed;  // where the misses stand in the chunk
  std::array<std::uint8_t, 4 * kMissChunk> missedRgba;
  std::size_t misses = 0;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint32_t key = metKey(&rgba[4 * i]);
    const Met& met = met_[metSlotOf(key)];
    if (met.key == key) {
      indices[i] = met.index;
      distances[i] = met.distance;
    } else {
      missed[misses] = static_cast<std::uint8_t>(i);
      std::copy_n(&rgba[4 * i], 4, &missedRgba[4 * misses]);
      ++misses;
    }
  }
  unmetPixels_ += misses;
  if (misses == 0) return 0;
  std::array<Oklab, kMissChunk> worked;
  if (lab.empty()) {
    toOklab(std::span(missedRgba).first(4 * misses), std::span(worked).first(misses));
  }
  for (std::size_t m = 0; m < misses; ++m) {
    workOut(&missedRgba[4 * m], lab.empty() ? worked[m] : lab[missed[m]], indices[missed[m]],
            distances[missed[m]]);
  }
  return misses;
}

// Up to kMissChunk pixels, each worked out and remembered without looking in
// met_ first.
void PaletteMatcher::workOutChunk(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                                  std::span<std::uint8_t> indices, std::span<float> distances) {
  unmetPixels_ += indices.size();
  std::array<Oklab, kMissChunk> worked;
  if (lab.empty()) toOklab(rgba, std::span(worked).first(indices.size()));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    workOut(&rgba[4 * i], lab.empty() ? worked[i] : lab[i], indices[i], distances[i]);
  }
}

// The nearest entry to one pixel whose OKLab value is `colourLab`, and its
// distance, remembered in met_.
void PaletteMatcher::workOut(const std::uint8_t* pixel, const Oklab& colourLab, std::uint8_t& index,
                             float& distance) {
  const Rgb colour{pixel[0], pixel[1], pixel[2]};
  // A subcell of one entry needs no search.
  const std::uint8_t single = kSubcellEntries[subcellOf(colour)];
  index = single != 0 ? single - 1 : search(cellRecord(colour), colourLab);
  distance = std::sqrt(squaredDistance(colourLab, oklab_[index]));
  const std::uint32_t key = metKey(pixel);
  met_[metSlotOf(key)] = {key, index, distance};
}

// The nearest of the cell's entries, the first of equally near ones: the four
// in the record without a branch, for they are nearly all, then any more.
std::uint8_t PaletteMatcher::search(std::uint64_t record, const Oklab& lab) const {
  std::uint8_t best = static_cast<std::uint8_t>(record);
  float bestDistance = squaredDistance(lab, oklab_[best]);
  for (unsigned k = 1; k < 4; ++k) {
    const auto entry = static_cast<std::uint8_t>(record >> (8 * k));
    const float distance = squaredDistance(lab, oklab_[entry]);
    best = distance < bestDistance ? entry : best;
    bestDistance = std::min(distance, bestDistance);
  }
  const std::uint8_t* list = lists_.data() + (record >> 32 & 0xFFFFFF);
  for (std::size_t k = 4; k < record >> 56; ++k) {
    const float distance = squaredDistance(lab, oklab_[list[k]]);
    if (distance < bestDistance) {
      best = list[k];
      bestDistance = distance;
    }
  }
  return best;
}

// The entries that the one nearest to the cell's middle point m, q, does not
// beat everywhere in the cell, into `kept`; returns how many. An entry p whose
// distance from m exceeds q's by more than twice the cell's reach r is beaten
// without a closer look: for every colour x of the cell,
// |x - p| >= |m - p| - r > |m - q| + r >= |x - q|.
std::size_t PaletteMatcher::keepNearMiddle(const CellCorners& corners,
                                           std::array<std::uint8_t, 256>& kept) const {
  // Squared distances from m, by place in distinct_, in a loop the compiler
  // vectorises, in float: four lanes at once, and off by less than 1e-6, far
  // inside the rounding room.
  const std::size_t entries = distinct_.size();
  const auto middle = [&](std::size_t i) { return static_cast<float>(corners.middle[i]); };
  const float ml = middle(0);
  const float ma = middle(1);
  const float mb = middle(2);
  std::array<float, 256> squares{};
  for (std::size_t k = 0; k < entries; ++k) {
    const float dl = distinctLab_[0][k] - ml;
    const float da = distinctLab_[1][k] - ma;
    const float db = distinctLab_[2][k] - mb;
    squares[k] = dl * dl + da * da + db * db;
  }
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < entries; ++k) nearest = squares[k] < squares[nearest] ? k : nearest;
  const Weights& q = weights_[distinct_[nearest]];
  const double far = std::sqrt(double{squares[nearest]}) + 2 * corners.reach + kRoundingRoom;
  std::size_t count = 0;
  for (std::size_t k = 0; k < entries; ++k) {
    if (squares[k] > far * far) continue;
    if (!beatsEverywhere(corners, q, weights_[distinct_[k]])) kept[count++] = distinct_[k];
  }
  return count;
}

// Keeps the entries that no other entry beats everywhere in the cell: first
// against the entry nearest to the cell's middle, which rules out most, then
// the survivors against each other. The capacity reserved for lists_ holds
// every cell's longest possible list, so this never allocates.
std::uint64_t PaletteMatcher::buildCell(std::uint32_t cell) {
  const CellCorners corners = cornersOf(cell);
  std::array<std::uint8_t, 256> kept{};
  const std::span<const std::uint8_t> survivors(kept.data(), keepNearMiddle(corners, kept));
  const std::size_t start = lists_.size();
  for (const std::uint8_t index : survivors) {
    bool beaten = false;
    for (const std::uint8_t other : survivors) {
      beaten =
          beaten || (other != index && beatsEverywhere(corners, weights_[other], weights_[index]));
    }
    if (!beaten) lists_.push_back(index);
  }
  const std::size_t length = lists_.size() - start;
  std::uint64_t record = std::uint64_t{length} << 56 | std::uint64_t{start} << 32;
  for (std::size_t k = 0; k < 4; ++k) {
    record |= std::uint64_t{lists_[start + std::min(k, length - 1)]} << (8 * k);
  }
  return record;
}

}  // namespace zendrel
