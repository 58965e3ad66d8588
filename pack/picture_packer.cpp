// Cutting a picture into images and turning its pixels into palette indices.
#include "pack/picture_packer.h"

#include <algorithm>
#include <span>
#include <string>
#include <thread>

#include "base/allocation.h"
#include "base/huge_pages.h"
#include "colour/rgb.h"
#include "io/worker.h"

namespace zendrel {
namespace {

constexpr std::uint32_t kLargestSide = 65535;

std::string sizeOf(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The size of each image the picture gives, after checking it can give them.
Status imageSize(const PngPicture& picture, const PackSettings& settings, TileSize& size) {
  if (!settings.tile) {
    if (picture.width > kLargestSide || picture.height > kLargestSide) {
      return Status::tooLarge("it is " + sizeOf(picture.width, picture.height) +
                              " pixels, more than 65535 on a side; cut it into tiles with --tile");
    }
    size = {static_cast<std::uint16_t>(picture.width), static_cast<std::uint16_t>(picture.height)};
    return Status::ok();
  }
  size = *settings.tile;
  if (picture.width % size.width != 0 || picture.height % size.height != 0) {
    return Status::unsuitable("it is " + sizeOf(picture.width, picture.height) +
                              " pixels, not a whole number of tiles of " +
                              sizeOf(size.width, size.height));
  }
  return Status::ok();
}

// Unsuitable, naming the first transparent pixel, when there is one and no
// index for such pixels: `rgba` holds rows of `width` pixels from row
// `firstRow` on.
Status checkTransparency(std::span<const std::uint8_t> rgba, std::uint32_t width,
                         std::uint32_t firstRow, const MatchOptions& options) {
  if (options.transparentIndex) return Status::ok();
  const std::optional<std::string> where = firstTransparentPixel(rgba, width, firstRow);
  if (!where) return Status::ok();
  return Status::unsuitable(*where + "; give the index such pixels take with --transparent N");
}

// Copies the tile at column `x`, row `y` (in pixels) of `values`, a picture
// of `width` pixels of `perPixel` values each, into `tile`.
template <typename T>
void cutTile(const T* values, std::uint32_t width, std::uint32_t perPixel, std::uint32_t x,
             std::uint32_t y, TileSize size, T* tile) {
  const std::size_t rowValues = std::size_t{size.width} * perPixel;
  for (std::uint32_t row = 0; row < size.height; ++row) {
    const std::size_t from = (std::size_t{y + row} * width + x) * perPixel;
    std::copy_n(values + from, rowValues, tile + row * rowValues);
  }
}

// The indices of one tile of a picture with the sprite palette, transparent
// pixels taking the transparent index.
void keepIndices(const PngPicture& picture, std::uint32_t x, std::uint32_t y, TileSize size,
                 const MatchOptions& options, IndexedImage& image, MatchStatistics& statistics) {
  cutTile(picture.indices.data(), picture.width, 1, x, y, size, image.indices.data());
  std::uint64_t transparent = 0;
  for (std::uint32_t row = 0; row < size.height; ++row) {
    for (std::uint32_t column = 0; column < size.width; ++column) {
      const std::size_t at = std::size_t{y + row} * picture.width + x + column;
      if (!isTransparent(&picture.rgba[4 * at])) continue;
      image.indices[std::size_t{row} * size.width + column] = *options.transparentIndex;
      ++transparent;
    }
  }
  statistics.transparentPixels += transparent;
  statistics.opaquePixels += std::uint64_t{size.width} * size.height - transparent;
}

// Where a tile stands in its picture.
struct Tile {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

// A picture's tiles (or the whole picture, one tile), left to right, top to
// bottom.
std::vector<Tile> tilesOf(const PngPicture& picture, TileSize size) {
  std::vector<Tile> tiles;
  for (std::uint32_t y = 0; y < picture.height; y += size.height) {
    for (std::uint32_t x = 0; x < picture.width; x += size.width) tiles.push_back({x, y});
  }
  return tiles;
}

// Maps tiles [first, end) of the picture, each on its own, into `images`.
Status mapTiles(PaletteMatcher& matcher, const PngPicture& picture, TileSize size,
                const MatchOptions& options, std::span<const Tile> tiles,
                std::span<IndexedImage> images, MatchStatistics& total) {
  std::vector<std::uint8_t> rgba(std::size_t{4} * size.width * size.height);
  Status status;
  for (std::size_t k = 0; status.isOk() && k < tiles.size(); ++k) {
    cutTile(picture.rgba.data(), picture.width, 4, tiles[k].x, tiles[k].y, size, rgba.data());
    MatchStatistics statistics;
    status = mapToPalette(matcher, {rgba, size.width, size.height}, options, images[k].indices,
                          statistics);
    addStatistics(total, statistics);
  }
  return status;
}

// Maps rows [first, first + rows) of the whole picture into `indices`.
Status mapRows(PaletteMatcher& matcher, const PngPicture& picture, std::uint32_t first,
               std::uint32_t rows, const MatchOptions& options, std::span<std::uint8_t> indices,
               MatchStatistics& statistics) {
  const std::size_t from = std::size_t{4} * picture.width * first;
  const RgbaPicture band{
      std::span(picture.rgba).subspan(from, std::size_t{4} * picture.width * rows), picture.width,
      rows};
  return mapToPalette(matcher, band, options, indices, statistics);
}

// Pictures smaller than this are mapped in one thread: starting another would
// cost more than it saves.
constexpr std::uint64_t kParallelPixels = std::uint64_t{1} << 18;

// A picture is packed while it is read only where a row of its tiles takes at
// most this many bytes: the stream's buffers hold bands of whole rows of tiles.
constexpr std::uint64_t kLargestTileRow = std::uint64_t{1} << 20;

// Runs `half(matcher, part)` for parts 0 and 1, at once where there are two
// matchers and `pixels` are many, and merges their statistics in that order.
template <typename Half>
Status inHalves(Matchers& matchers, std::uint64_t pixels, MatchStatistics& statistics, Half half) {
  MatchStatistics parts[2];
  Status status[2];
  if (matchers.size() > 1 && pixels >= kParallelPixels) {
    PaletteMatcher& other = *matchers.back();
    inParallel([&] { status[0] = half(*matchers[0], 0, parts[0]); },
               [&] { status[1] = half(other, 1, parts[1]); });
  } else {
    status[0] = half(*matchers[0], 0, parts[0]);
    if (status[0].isOk()) status[1] = half(*matchers[0], 1, parts[1]);
  }
  addStatistics(statistics, parts[0]);
  addStatistics(statistics, parts[1]);
  return status[0].isOk() ? status[1] : status[0];
}

// Maps the picture's tiles, half of them on each matcher.
Status mapAllTiles(Matchers& matchers, const PngPicture& picture, TileSize size,
                   const MatchOptions& options, std::vector<IndexedImage>& images,
                   MatchStatistics& statistics) {
  const std::vector<Tile> tiles = tilesOf(picture, size);
  const std::size_t middle = tiles.size() / 2;
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  return inHalves(
      matchers, pixels, statistics, [&](PaletteMatcher& matcher, int part, auto& stats) {
        const std::size_t first = part == 0 ? 0 : middle;
        const std::size_t count = part == 0 ? middle : tiles.size() - middle;
        return mapTiles(matcher, picture, size, options, std::span(tiles).subspan(first, count),
                        std::span(images).subspan(first, count), stats);
      });
}

// The first row of the second of the two bands a whole picture is mapped in:
// a multiple of 8 rows, so that the ordered dither's pattern goes on unbroken;
// error diffusion runs through the whole picture.
std::uint32_t middleRow(const MatchOptions& options, std::uint32_t height) {
  return options.dither == Dither::FloydSteinberg ? height : height / 2 / 8 * 8;
}

// Sizes `image`'s indices for its `pixels`, on huge pages where it can, which
// fault in far fewer times.
Status sizeIndices(IndexedImage& image, std::uint64_t pixels) {
  Status status = reserveRoom(image.indices, pixels, [&] {
    return "the indices of " + std::to_string(pixels) + " pixels";
  });
  if (!status.isOk()) return status;
  adviseHugePages(image.indices.data(), image.indices.capacity());
  image.indices.resize(pixels);
  return status;
}

// Maps the whole picture as one image: in two bands of rows, one on each
// matcher.
Status mapWhole(Matchers& matchers, const PngPicture& picture, const MatchOptions& options,
                IndexedImage& image, MatchStatistics& statistics) {
  const std::uint32_t middle = middleRow(options, picture.height);
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  Status status = sizeIndices(image, pixels);
  if (!status.isOk()) return status;
  return inHalves(matchers, pixels, statistics,
                  [&](PaletteMatcher& matcher, int part, auto& stats) {
                    const std::uint32_t first = part == 0 ? 0 : middle;
                    const std::uint32_t rows = part == 0 ? middle : picture.height - middle;
                    const std::span<std::uint8_t> indices(image.indices);
                    const std::size_t from = std::size_t{first} * picture.width;
                    const auto band = indices.subspan(from, std::size_t{rows} * picture.width);
                    return rows == 0 ? Status::ok()
                                     : mapRows(matcher, picture, first, rows, options, band, stats);
                  });
}

// Maps a picture's bands of rows as they come, with one mapper for the rows
// above the middle row and one for the rest, as mapWhole maps them.
class BandMapper {
 public:
  BandMapper(std::uint32_t width, std::uint32_t height, std::uint32_t middle)
      : width_(width), height_(height), middle_(middle) {}

  // Makes the mappers, which map into `indices`, one a pixel.
  Status start(PaletteMatcher& matcher, const MatchOptions& options,
               std::span<std::uint8_t> indices) {
    indices_ = indices;
    Status status = RowMapper::create(matcher, width_, middle_, options, parts_[0]);
    if (status.isOk())
      status = RowMapper::create(matcher, width_, height_ - middle_, options, parts_[1]);
    return status;
  }

  // Maps the band's rows, each with the mapper of its part.
  Status map(const RowBand& band) {
    Status status;
    for (std::uint32_t row = band.first; status.isOk() && row < band.first + band.rows;) {
      const bool upper = row < middle_;
      const std::uint32_t end = std::min(band.first + band.rows, upper ? middle_ : height_);
      const std::size_t pixels = std::size_t{width_} * (end - row);
      const std::size_t first = std::size_t{width_} * (row - band.first);
      status =
          parts_[upper ? 0 : 1]->map(band.rgba.subspan(4 * first, 4 * pixels),
                                     band.lab.empty() ? band.lab : band.lab.subspan(first, pixels),
                                     indices_.subspan(std::size_t{width_} * row, pixels));
      row = end;
    }
    return status;
  }

  // Both parts' statistics, added into `statistics` in order.
  void addTo(MatchStatistics& statistics) const {
    for (const auto& part : parts_) addStatistics(statistics, part->statistics());
  }

 private:
  std::uint32_t width_;
  std::uint32_t height_;
  std::uint32_t middle_;
  std::span<std::uint8_t> indices_;
  std::unique_ptr<RowMapper> parts_[2];
};

// Maps a picture's tiles as their bands of rows come, each band whole rows of
// tiles: tile k into images[k], its statistics into the first part's while k
// is in the first half, as mapAllTiles maps them.
class TileMapper {
 public:
  TileMapper(PaletteMatcher& matcher, const RowStream& rows, TileSize size,
             const MatchOptions& options, std::vector<IndexedImage>& images)
      : matcher_(matcher),
        width_(rows.width()),
        size_(size),
        options_(options),
        images_(images),
        rgba_(std::size_t{4} * size.width * size.height),
        lab_(std::size_t{size.width} * size.height) {
    images_.assign(std::size_t{rows.width() / size.width} * (rows.height() / size.height),
                   IndexedImage{size.width, size.height, {}});
  }

  // Maps the band's tiles, left to right, top to bottom.
  Status map(const RowBand& band) {
    Status status;
    for (std::uint32_t y = 0; status.isOk() && y < band.rows; y += size_.height) {
      for (std::uint32_t x = 0; status.isOk() && x < width_; x += size_.width)
        status = mapTile(band, x, y);
    }
    return status;
  }

  // Both parts' statistics, added into `statistics` in order.
  void addTo(MatchStatistics& statistics) const {
    addStatistics(statistics, parts_[0]);
    addStatistics(statistics, parts_[1]);
  }

 private:
  Status mapTile(const RowBand& band, std::uint32_t x, std::uint32_t y) {
    cutTile(band.rgba.data(), width_, 4, x, y, size_, rgba_.data());
    RgbaPicture tile{rgba_, size_.width, size_.height};
    if (!band.lab.empty()) {
      cutTile(band.lab.data(), width_, 1, x, y, size_, lab_.data());
      tile.lab = lab_;
    }
    MatchStatistics statistics;
    Status status = mapToPalette(matcher_, tile, options_, images_[next_].indices, statistics);
    addStatistics(parts_[next_ < images_.size() / 2 ? 0 : 1], statistics);
    ++next_;
    return status;
  }

  PaletteMatcher& matcher_;
  std::uint32_t width_;
  TileSize size_;
  MatchOptions options_;
  std::vector<IndexedImage>& images_;
  std::vector<std::uint8_t> rgba_;
  std::vector<Oklab> lab_;
  std::size_t next_ = 0;  // the tile mapped next
  MatchStatistics parts_[2];
};

// Takes every band of `rows`, mapping each with `mapper` while `status` and
// all before are ok; `read` says how reading ended. The first transparent
// pixel (where `asked` gives no index for it) comes before any other failure,
// as in packPicture.
template <typename Mapper>
Status mapBands(RowStream& rows, const MatchOptions& asked, Mapper& mapper, Status status,
                Status& read) {
  Status transparency;
  RowBand band;
  while (rows.next(band)) {
    if (transparency.isOk()) {
      transparency = checkTransparency(band.rgba, rows.width(), band.first, asked);
    }
    if (status.isOk() && transparency.isOk()) status = mapper.map(band);
    rows.release();
  }
  read = rows.finish();
  return transparency.isOk() ? status : transparency;
}

// The options pictures are mapped with once none of their pixels is known to
// be transparent without an index for it.
MatchOptions mappingOptions(const MatchOptions& asked) {
  MatchOptions options = asked;
  options.transparentIndex = options.transparentIndex.value_or(0);
  return options;
}

// Maps a picture that comes in bands of rows as one image, into `packed`.
Status mapWholeRows(PaletteMatcher& matcher, RowStream& rows, const MatchOptions& asked,
                    std::vector<IndexedImage>& packed, MatchStatistics& statistics, Status& read) {
  const MatchOptions options = mappingOptions(asked);
  packed.push_back(
      {static_cast<std::uint16_t>(rows.width()), static_cast<std::uint16_t>(rows.height()), {}});
  BandMapper mapper(rows.width(), rows.height(), middleRow(options, rows.height()));
  Status status = sizeIndices(packed[0], std::uint64_t{rows.width()} * rows.height());
  if (status.isOk()) status = mapper.start(matcher, options, packed[0].indices);
  status = mapBands(rows, asked, mapper, status, read);
  if (status.isOk()) mapper.addTo(statistics);
  return status;
}

// Maps a picture that comes in bands of whole rows of tiles, one image a
// tile, into `packed`.
Status mapTileRows(PaletteMatcher& matcher, RowStream& rows, TileSize size,
                   const MatchOptions& asked, std::vector<IndexedImage>& packed,
                   MatchStatistics& statistics, Status& read) {
  TileMapper mapper(matcher, rows, size, mappingOptions(asked), packed);
  Status status = mapBands(rows, asked, mapper, Status::ok(), read);
  mapper.addTo(statistics);
  return status;
}

}  // namespace

bool hasSpritePalette(const PngPicture& picture) {
  const std::array<Rgb, 256> sprite = paletteAsRgb();
  return !picture.indices.empty() &&
         std::equal(picture.palette.begin(), picture.palette.end(), sprite.begin(), sprite.end());
}

void addStatistics(MatchStatistics& into, const MatchStatistics& more) {
  const std::uint64_t opaque = into.opaquePixels + more.opaquePixels;
  if (opaque > 0) {
    into.meanDeltaE = (into.meanDeltaE * static_cast<double>(into.opaquePixels) +
                       more.meanDeltaE * static_cast<double>(more.opaquePixels)) /
                      static_cast<double>(opaque);
  }
  into.opaquePixels = opaque;
  into.transparentPixels += more.transparentPixels;
  into.inexactPixels += more.inexactPixels;
  into.largestDeltaE = std::max(into.largestDeltaE, more.largestDeltaE);
}

Status makeMatchers(Matchers& matchers) {
  const std::size_t count = std::thread::hardware_concurrency() > 1 ? 2 : 1;
  matchers.resize(count);
  Status status;
  for (std::size_t k = 0; status.isOk() && k < count; ++k) {
    status = PaletteMatcher::create(matchers[k]);
  }
  return status;
}

Status packPicture(Matchers& matchers, const PngPicture& picture, const PackSettings& settings,
                   std::vector<IndexedImage>& images, PictureReport& report) {
  TileSize size;
  Status status = imageSize(picture, settings, size);
  if (status.isOk()) status = checkTransparency(picture.rgba, picture.width, 0, settings.match);
  if (!status.isOk()) return status;
  const MatchOptions options = mappingOptions(settings.match);  // checked: none is transparent
  report = {};
  report.paletteKept = hasSpritePalette(picture);
  const std::vector<Tile> tiles = tilesOf(picture, size);
  std::vector<IndexedImage> packed(tiles.size(), IndexedImage{size.width, size.height, {}});
  if (report.paletteKept) {
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      packed[k].indices.resize(std::size_t{size.width} * size.height);
      keepIndices(picture, tiles[k].x, tiles[k].y, size, options, packed[k], report.statistics);
    }
  } else if (tiles.size() > 1) {
    status = mapAllTiles(matchers, picture, size, options, packed, report.statistics);
  } else {
    status = mapWhole(matchers, picture, options, packed[0], report.statistics);
  }
  if (!status.isOk()) return status;
  report.images = packed.size();
  images.insert(images.end(), std::make_move_iterator(packed.begin()),
                std::make_move_iterator(packed.end()));
  return Status::ok();
}

std::optional<BandShape> packedWhileRead(const PngHeader& header, const PackSettings& settings) {
  const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
  if (header.indexed || header.interlaced || pixels < kParallelPixels) return std::nullopt;
  const bool withLab = settings.match.dither != Dither::None;
  if (!settings.tile) {
    if (header.width > kLargestSide || header.height > kLargestSide) return std::nullopt;
    return BandShape{1, withLab};
  }
  const TileSize size = *settings.tile;
  if (header.width % size.width != 0 || header.height % size.height != 0 ||
      std::uint64_t{4} * header.width * size.height > kLargestTileRow) {
    return std::nullopt;
  }
  return BandShape{size.height, withLab};
}

Status packRows(const Matchers& matchers, RowStream& rows, const PackSettings& settings,
                std::vector<IndexedImage>& images, PictureReport& report, Status& read) {
  std::vector<IndexedImage> packed;
  MatchStatistics statistics;
  Status status = settings.tile
                      ? mapTileRows(*matchers[0], rows, *settings.tile, settings.match, packed,
                                    statistics, read)
                      : mapWholeRows(*matchers[0], rows, settings.match, packed, statistics, read);
  if (!read.isOk() || !status.isOk()) return status;
  report = {};
  report.images = packed.size();
  report.statistics = statistics;
  images.insert(images.end(), std::make_move_iterator(packed.begin()),
                std::make_move_iterator(packed.end()));
  return Status::ok();
}

}  // namespace zendrel
