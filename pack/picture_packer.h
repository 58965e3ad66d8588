// Turning one PNG picture, decoded whole or while its rows are read, into
// sprite file images: the whole picture as one image, or cut into tiles, each
// pixel a palette index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/status.h"
#include "colour/dither.h"
#include "colour/palette_match.h"
#include "formats/sprite_writer.h"
#include "pack/command_line.h"
#include "pack/row_stream.h"
#include "png/png_reader.h"

namespace zendrel {

struct PackSettings {
  std::optional<TileSize> tile;  // cut every picture into tiles of this size
  MatchOptions match;
  // The display's encoding, in which a transparent index is a colour key:
  // opaque pixels of the same 16-bit colour are reported.
  PixelFormat display = PixelFormat::Rgb565;
  // Told of every band of rows packed, as it is packed, for progress.
  std::function<void(std::uint32_t rows)> onRows = {};
};

// What packing one picture gave.
struct PictureReport {
  std::size_t images = 0;    // 1, or the number of tiles
  bool paletteKept = false;  // its palette was the sprite palette: indices kept as they are
  MatchStatistics statistics;
  // With a transparent index, the first opaque pixel (column, row from 0) that
  // got its 16-bit colour in the display's encoding: on the device it would
  // look transparent.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> keyedPixel;
};

// How a picture is cut into images of `size`, left to right, top to bottom;
// packed whole, it is one image of its own size.
struct Cut {
  std::uint32_t width = 0;  // the picture's
  std::uint32_t height = 0;
  TileSize size;

  std::uint32_t columns() const { return width / size.width; }
  std::size_t count() const { return std::size_t{columns()} * (height / size.height); }
};

// The cut of a picture of `width` × `height` into `tile`s, or whole without,
// into `cut`, known from its size alone. TooLarge without tiles for a side
// over 65535 pixels; Unsuitable for a size that is not a whole number of
// tiles.
Status cutOf(std::uint32_t width, std::uint32_t height, const std::optional<TileSize>& tile,
             Cut& cut);

// The matchers pictures are mapped with: one for each thread that maps, each
// thread's own, as a matcher is not safe to share. With two, large pictures
// and many tiles are mapped in two halves at once.
using Matchers = std::vector<std::unique_ptr<PaletteMatcher>>;

// One matcher for each of the machine's cores, at most two; noMemory when
// one cannot be had.
Status makeMatchers(Matchers& matchers);

// True when `picture` is a palette picture whose palette is exactly the
// sprite palette (as zendrel-view --split and --palette write it), so that
// its indices can be kept as they are.
bool hasSpritePalette(const PngPicture& picture);

// A picture's images, in order, and what packing it gave.
struct PackedPicture {
  std::vector<IndexedImage> images;
  PictureReport report;
};

// Packs `picture` into `packed`: the whole picture as one image, or its
// tiles left to right, top to bottom. A palette picture with the sprite
// palette keeps its indices; any other is mapped with `matchers` as
// `settings` say, each tile on its own. The result does not depend on the
// number of matchers. Pixels with alpha below 128 take the transparent index.
// Errors, with `packed` left as it was and a detail that does not name the
// file:
// - TooLarge: without tiles, a side over 65535 pixels;
// - Unsuitable: a size that is not a whole number of tiles, or a transparent
//   pixel without a transparent index (the detail names the first, by column
//   and row from 0);
// - NoMemory: the indices cannot be had.
Status packPicture(Matchers& matchers, const PngPicture& picture, const PackSettings& settings,
                   PackedPicture& packed);

// How a picture whose header is `header` comes to packRows, packed while it
// is read; nothing when it is read whole first. A large picture neither
// indexed nor interlaced is: packed whole, of at most 65535 pixels a side, in
// bands of rows; cut into tiles that it holds a whole number of, in bands of
// whole rows of tiles. Its rows come with room for their OKLab values, which
// the dither modes measure each pixel with, and which spare the mapping
// without dither the work on colours it has not met before.
std::optional<BandShape> packedWhileRead(const PngHeader& header, const PackSettings& settings);

// Packs the picture whose rows come through `rows` exactly as packPicture packs
// it whole, mapping each band as it comes with the first matcher, and takes
// every band: `read` says how reading the picture ended. Without dither, asks
// `rows` for OKLab values only while many colours are new. Errors as
// packPicture's; when reading failed, `packed` is left as it was either.
Status packRows(Matchers& matchers, RowStream& rows, const PackSettings& settings,
                PackedPicture& packed, Status& read);

// Adds the statistics of `more` pixels into `into`.
void addStatistics(MatchStatistics& into, const MatchStatistics& more);

}  // namespace zendrel
