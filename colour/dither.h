// Turning an 8-bit RGBA picture into indices of the fixed palette, each pixel
// on its own or dithered, and telling how far the result lies from the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "colour/palette_match.h"

namespace zendrel {

// How pixels that are no palette colour are mapped:
// - None: each pixel takes the nearest palette colour.
// - FloydSteinberg: error diffusion in linear light, rows scanned alternately
//   left to right and right to left; areas of one colour become a mix of
//   palette colours that gives off the same light on average. (Not quite at
//   the palette's edge: for a dark colour whose nearest entries all lie to one
//   side of it in some channel, the mix falls short there.)
// - Ordered: an 8 × 8 threshold pattern is added to the colour before it is
//   matched; a pixel's index depends only on its colour and its place, so the
//   same art gives the same pixels in every frame.
// In every mode a pixel that is exactly a palette colour takes that colour's
// index, and neither takes nor passes on error: pixel art stays as it is.
enum class Dither { None, FloydSteinberg, Ordered };

// A picture of width × height pixels, row after row, 4 bytes a pixel: red,
// green, blue, alpha. Alpha below 128 is transparent; the rest is opaque.
// `lab` is empty, or holds the pixels' OKLab values as toOklab gives them,
// which spares working them out.
struct RgbaPicture {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const Oklab> lab = {};
};

// Whether a pixel of 4 bytes (red, green, blue, alpha) counts as transparent.
inline constexpr std::uint8_t kOpaqueAlpha = 128;
inline bool isTransparent(const std::uint8_t* pixel) { return pixel[3] < kOpaqueAlpha; }

// "pixel X, Y is transparent (alpha A)" for the first transparent pixel of
// `rgba`, which holds rows of `width` pixels from row `firstRow` on; nothing
// when no pixel is.
std::optional<std::string> firstTransparentPixel(std::span<const std::uint8_t> rgba,
                                                 std::uint32_t width, std::uint32_t firstRow);

struct MatchOptions {
  Dither dither = Dither::None;
  // The index transparent pixels take; without one, a picture with a
  // transparent pixel is refused.
  std::optional<std::uint8_t> transparentIndex;
};

// How far the indices lie from the picture. ΔE is 100 times the Euclidean
// distance in OKLab between a pixel's colour and the palette colour it got
// (1 is about the least difference the eye sees side by side); mean and
// largest are over the opaque pixels, 0 when there are none.
struct MatchStatistics {
  std::uint64_t opaquePixels = 0;
  std::uint64_t transparentPixels = 0;
  // Opaque pixels whose colour is no palette colour.
  std::uint64_t inexactPixels = 0;
  double meanDeltaE = 0;
  double largestDeltaE = 0;
};

// Maps every pixel of `picture` to a palette index, into `indices` (width ×
// height of them, row after row), and measures the result into `statistics`.
// Errors, with `indices` and `statistics` left as they were:
// - damaged: rgba does not hold 4 × width × height bytes; or a pixel is
//   transparent and options give no transparentIndex (the detail names the
//   first such pixel, by column and row from 0);
// - noMemory: the indices or the dithering's rows cannot be had.
Status mapToPalette(PaletteMatcher& matcher, const RgbaPicture& picture,
                    const MatchOptions& options, std::vector<std::uint8_t>& indices,
                    MatchStatistics& statistics);

// The same into `indices`, which must hold width × height bytes; nothing is
// allocated for the indices.
Status mapToPalette(PaletteMatcher& matcher, const RgbaPicture& picture,
                    const MatchOptions& options, std::span<std::uint8_t> indices,
                    MatchStatistics& statistics);

// Maps a picture a band of rows at a time, top to bottom, exactly as
// mapToPalette maps it whole: for pictures whose rows come a few at a time.
// While it maps, no other thread may use its matcher.
class RowMapper {
 public:
  // A mapper for a picture of `width` × `height` pixels into `mapper`;
  // noMemory when its rows cannot be had.
  static Status create(PaletteMatcher& matcher, std::uint32_t width, std::uint32_t height,
                       const MatchOptions& options, std::unique_ptr<RowMapper>& mapper);
  virtual ~RowMapper() = default;

  // Maps the picture's next rows, whole rows of 4 bytes a pixel in `rgba`,
  // into `indices`, one byte a pixel. `lab` is empty, or holds the pixels'
  // OKLab values as toOklab gives them, which spares working them out. Errors
  // as mapToPalette's, the detail counting rows from the picture's first:
  // damaged when the sizes disagree or the rows run past the picture's last.
  virtual Status map(std::span<const std::uint8_t> rgba, std::span<const Oklab> lab,
                     std::span<std::uint8_t> indices) = 0;
  Status map(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> indices) {
    return map(rgba, {}, indices);
  }
  // How far the indices of the rows mapped so far lie from their pixels.
  virtual MatchStatistics statistics() const = 0;

 protected:
  RowMapper() = default;
};

}  // namespace zendrel
