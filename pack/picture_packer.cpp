// Cutting a picture into images and turning its pixels into palette indices.
#include "pack/picture_packer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "colour/palette.h"
#include "colour/rgb.h"
#include "io/allocation.h"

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
    return Status::damaged("it is " + sizeOf(picture.width, picture.height) +
                           " pixels, not a whole number of tiles of " +
                           sizeOf(size.width, size.height));
  }
  return Status::ok();
}

// Damaged, naming the first transparent pixel, when there is one and no
// index for such pixels.
Status checkTransparency(const PngPicture& picture, const MatchOptions& options) {
  if (options.transparentIndex) return Status::ok();
  for (std::size_t i = 0; 4 * i < picture.rgba.size(); ++i) {
    const std::uint8_t alpha = picture.rgba[4 * i + 3];
    if (alpha >= 128) continue;
    return Status::damaged("pixel " + std::to_string(i % picture.width) + ", " +
                           std::to_string(i / picture.width) + " is transparent (alpha " +
                           std::to_string(alpha) +
                           "); give the index such pixels take with --transparent N");
  }
  return Status::ok();
}

// Copies the tile at column `x`, row `y` (in pixels) of `bytes`, a picture
// of `width` pixels of `pixelSize` bytes each, into `tile`.
void cutTile(const std::uint8_t* bytes, std::uint32_t width, std::uint32_t pixelSize,
             std::uint32_t x, std::uint32_t y, TileSize size, std::uint8_t* tile) {
  const std::size_t rowBytes = std::size_t{size.width} * pixelSize;
  for (std::uint32_t row = 0; row < size.height; ++row) {
    const std::size_t from = (std::size_t{y + row} * width + x) * pixelSize;
    std::memcpy(tile + row * rowBytes, bytes + from, rowBytes);
  }
}

// The indices of one tile of a picture with the sprite palette, transparent
// pixels taking the transparent index.
void keepIndices(const PngPicture& picture, std::uint32_t x, std::uint32_t y, TileSize size,
                 const MatchOptions& options, IndexedImage& image, MatchStatistics& statistics) {
  cutTile(picture.indices.data(), picture.width, 1, x, y, size, image.indices.data());
  for (std::uint32_t row = 0; row < size.height; ++row) {
    for (std::uint32_t column = 0; column < size.width; ++column) {
      const std::size_t at = std::size_t{y + row} * picture.width + x + column;
      if (picture.rgba[4 * at + 3] >= 128) continue;
      image.indices[std::size_t{row} * size.width + column] = *options.transparentIndex;
      ++statistics.transparentPixels;
    }
  }
  statistics.opaquePixels += std::uint64_t{size.width} * size.height;
  statistics.opaquePixels -= statistics.transparentPixels;
}

// Maps one tile (or the whole picture) through the matcher.
Status mapTile(PaletteMatcher& matcher, const PngPicture& picture, std::uint32_t x, std::uint32_t y,
               TileSize size, const MatchOptions& options, std::vector<std::uint8_t>& rgba,
               IndexedImage& image, MatchStatistics& statistics) {
  RgbaPicture tile{picture.rgba, size.width, size.height};
  if (size.width != picture.width || size.height != picture.height) {
    rgba.resize(std::size_t{4} * size.width * size.height);
    cutTile(picture.rgba.data(), picture.width, 4, x, y, size, rgba.data());
    tile.rgba = rgba;
  }
  return mapToPalette(matcher, tile, options, image.indices, statistics);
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

Status packPicture(PaletteMatcher& matcher, const PngPicture& picture, const PackSettings& settings,
                   std::vector<IndexedImage>& images, PictureReport& report) {
  TileSize size;
  Status status = imageSize(picture, settings, size);
  if (status.isOk()) status = checkTransparency(picture, settings.match);
  if (!status.isOk()) return status;
  report = {};
  report.paletteKept = hasSpritePalette(picture);
  std::vector<IndexedImage> packed;
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t y = 0; status.isOk() && y < picture.height; y += size.height) {
    for (std::uint32_t x = 0; status.isOk() && x < picture.width; x += size.width) {
      IndexedImage image{size.width, size.height, {}};
      MatchStatistics statistics;
      if (report.paletteKept) {
        image.indices.resize(std::size_t{size.width} * size.height);
        keepIndices(picture, x, y, size, settings.match, image, statistics);
      } else {
        status = mapTile(matcher, picture, x, y, size, settings.match, rgba, image, statistics);
      }
      addStatistics(report.statistics, statistics);
      packed.push_back(std::move(image));
    }
  }
  if (!status.isOk()) return status;
  report.images = packed.size();
  images.insert(images.end(), std::make_move_iterator(packed.begin()),
                std::make_move_iterator(packed.end()));
  return Status::ok();
}

}  // namespace zendrel
