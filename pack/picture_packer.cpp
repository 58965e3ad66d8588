// Cutting a picture into images and turning its pixels into palette indices,
// a band of rows at a time: a picture read whole is a single band.
#include "pack/picture_packer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <thread>

#include "base/allocation.h"
#include "base/huge_pages.h"
#include "colour/palette.h"
#include "colour/rgb.h"
#include "io/worker.h"

namespace zendrel {
namespace {

constexpr std::uint32_t kLargestSide = 65535;

// Pictures smaller than this are mapped in one thread, as starting another
// would cost more than it saves, and read whole before they are packed.
constexpr std::uint64_t kParallelPixels = std::uint64_t{1} << 18;

// A picture is packed while it is read only where a row of its tiles takes at
// most this many bytes: the stream's buffers hold bands of whole rows of tiles.
constexpr std::uint64_t kLargestTileRow = std::uint64_t{1} << 20;

std::string sizeOf(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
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

// The options pictures are mapped with once none of their pixels is known to
// be transparent without an index for it.
MatchOptions mappingOptions(const MatchOptions& asked) {
  MatchOptions options = asked;
  options.transparentIndex = options.transparentIndex.value_or(0);
  return options;
}

// Images of fewer indices than this cannot fill a huge page (2 MiB on most
// machines).
constexpr std::uint64_t kHugePage = std::uint64_t{2} << 20;

// Sizes `image`'s indices for its `pixels`, on huge pages where it can, which
// fault in far fewer times.
Status sizeIndices(IndexedImage& image, std::uint64_t pixels) {
  Status status = reserveRoom(image.indices, pixels, [&] {
    return "the indices of " + std::to_string(pixels) + " pixels";
  });
  if (!status.isOk()) return status;
  if (pixels >= kHugePage) adviseHugePages(image.indices.data(), image.indices.capacity());
  image.indices.resize(pixels);
  return status;
}

// Fills `into` with rows of `length` values, the first at `from`, each
// `stride` values after the one before.
template <typename T>
void copyRows(const T* from, std::size_t stride, std::size_t length, std::span<T> into) {
  for (std::size_t at = 0; at < into.size(); at += length, from += stride) {
    std::copy_n(from, length, into.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// The indices of a picture with the sprite palette, kept as they are, rows of
// one image at a time as a RowMapper maps them: transparent pixels take the
// transparent index.
class KeptIndices final : public RowMapper {
 public:
  // For an image `width` indices wide whose first row begins `from`, in a
  // picture `stride` indices wide.
  KeptIndices(std::span<const std::uint8_t> from, std::uint32_t stride, std::uint32_t width,
              std::uint8_t transparentIndex)
      : from_(from), stride_(stride), width_(width), transparentIndex_(transparentIndex) {}

  Status map(std::span<const std::uint8_t> rgba, std::span<const Oklab> /*lab*/,
             std::span<std::uint8_t> indices) override {
    copyRows(from_.subspan(std::size_t{rows_} * stride_).data(), stride_, width_, indices);
    rows_ += static_cast<std::uint32_t>(indices.size() / width_);
    std::uint64_t transparent = 0;
    for (std::size_t x = 0; x < indices.size(); ++x) {
      if (!isTransparent(&rgba[4 * x])) continue;
      indices[x] = transparentIndex_;
      ++transparent;
    }
    statistics_.transparentPixels += transparent;
    statistics_.opaquePixels += indices.size() - transparent;
    return Status::ok();
  }

  MatchStatistics statistics() const override { return statistics_; }

 private:
  std::span<const std::uint8_t> from_;
  std::uint32_t stride_;
  std::uint32_t width_;
  std::uint8_t transparentIndex_;
  std::uint32_t rows_ = 0;  // rows kept so far
  MatchStatistics statistics_;
};

// What the parts of a picture map with and into: its cut; the options, with
// an index for transparent pixels; its own indices where they are kept, else
// nothing; and its images, sized.
struct Mapping {
  Cut cut;
  MatchOptions options;
  std::span<const std::uint8_t> kept;
  std::span<IndexedImage> images;
};

// Rows [first, end) of an image.
struct Rows {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
};

// Rows of an image in a band: the image's column `x`, and its row
// `rows.first` the band's `row`-th.
struct Stretch {
  std::uint32_t x = 0;
  std::uint64_t row = 0;
  Rows rows;
};

// Rows of pixels, 4 bytes each, and their OKLab values or nothing.
struct PixelRows {
  std::span<const std::uint8_t> rgba;
  std::span<const Oklab> lab;
};

// One of the two parts a picture is mapped in, each with its own matcher:
// the images' rows from `begin` to `end`, counted through the images in
// order (row r of image k is the k × image height + r-th). Each image, or
// the part's share of it, is mapped by a mapper of its own from its first
// row to its last, whatever bands the rows come in.
class Part {
 public:
  Part(const Mapping& mapping, PaletteMatcher& matcher, std::uint64_t begin, std::uint64_t end)
      : mapping_(mapping), matcher_(matcher), begin_(begin), end_(end) {}

  // Maps the part's rows among the band's, which holds whole rows of images
  // where the picture has more than one, and takes each image's statistics
  // after its last row.
  Status map(const RowBand& band) {
    const std::uint32_t height = mapping_.cut.size.height;
    const std::uint32_t columns = mapping_.cut.columns();
    const std::uint64_t bandEnd = std::uint64_t{band.first} + band.rows;
    const std::uint64_t endImage = (end_ + height - 1) / height;
    for (std::uint64_t top = std::uint64_t{band.first} / height * height; top < bandEnd;
         top += height) {
      const Rows inBand{static_cast<std::uint32_t>(std::max<std::uint64_t>(band.first, top) - top),
                        static_cast<std::uint32_t>(std::min(bandEnd, top + height) - top)};
      const std::uint64_t rowStart = top / height * columns;
      const std::uint64_t last = std::min(rowStart + columns, endImage);
      for (std::uint64_t image = std::max(rowStart, begin_ / height); image < last; ++image) {
        const Rows own = rowsOf(image);
        const Rows rows{std::max(own.first, inBand.first), std::min(own.end, inBand.end)};
        if (rows.first >= rows.end) continue;
        if (Status status = mapRows(band, image, rows); !status.isOk()) return status;
        if (rows.end == own.end) takeStatistics();
      }
    }
    return Status::ok();
  }

  // The statistics of the images mapped so far, added up; in a picture of
  // one image, those of the part's share of it.
  const MatchStatistics& statistics() const { return statistics_; }

 private:
  // The rows of `image` that are the part's.
  Rows rowsOf(std::uint64_t image) const {
    const std::uint64_t top = image * mapping_.cut.size.height;
    const auto within = [&](std::uint64_t row) {
      return static_cast<std::uint32_t>(std::clamp(row, top, top + mapping_.cut.size.height) - top);
    };
    return {within(begin_), within(end_)};
  }

  // Maps `rows` of `image`, which the band holds, starting its mapper at the
  // part's first row of it.
  Status mapRows(const RowBand& band, std::uint64_t image, Rows rows) {
    const Cut& cut = mapping_.cut;
    const std::uint32_t width = cut.size.width;
    const std::uint32_t x = static_cast<std::uint32_t>(image % cut.columns()) * width;
    const std::uint64_t top = image / cut.columns() * cut.size.height;
    const Rows own = rowsOf(image);
    if (rows.first == own.first) {
      if (Status started = start(x, top + own.first, own); !started.isOk()) return started;
    }
    PixelRows pixels;
    Status gathered = gather(band, {x, top + rows.first - band.first, rows}, pixels);
    if (!gathered.isOk()) return gathered;
    const std::size_t first = std::size_t{rows.first} * width;
    const std::size_t count = std::size_t{rows.end - rows.first} * width;
    return mapper_->map(pixels.rgba, pixels.lab,
                        std::span(mapping_.images[image].indices).subspan(first, count));
  }

  // The pixels of `stretch` with their OKLab values where the band has
  // them: the band's own where images are as wide as the picture, else
  // copied out of it.
  Status gather(const RowBand& band, const Stretch& stretch, PixelRows& pixels) {
    const std::size_t width = mapping_.cut.size.width;
    const std::size_t stride = mapping_.cut.width;
    const std::size_t rows = stretch.rows.end - stretch.rows.first;
    const std::size_t first = stretch.row * stride + stretch.x;
    if (width == stride) {
      pixels = {band.rgba.subspan(4 * first, 4 * rows * width),
                band.lab.empty() ? band.lab : band.lab.subspan(first, rows * width)};
      return Status::ok();
    }
    try {
      rgba_.resize(4 * rows * width);
      lab_.resize(band.lab.empty() ? 0 : rows * width);
    } catch (const std::bad_alloc&) {
      return Status::noMemory("the rows of " + std::to_string(rows * width) +
                              " pixels being mapped need more memory than could be had");
    }
    copyRows(band.rgba.data() + 4 * first, 4 * stride, 4 * width, std::span(rgba_));
    if (!band.lab.empty()) copyRows(band.lab.data() + first, stride, width, std::span(lab_));
    pixels = {rgba_, lab_};
    return Status::ok();
  }

  // Starts the mapper of the part's `own` rows of an image, the first at
  // column `x`, row `y` of the picture.
  Status start(std::uint32_t x, std::uint64_t y, Rows own) {
    const Cut& cut = mapping_.cut;
    if (mapping_.kept.empty()) {
      return RowMapper::create(matcher_, cut.size.width, own.end - own.first, mapping_.options,
                               mapper_);
    }
    mapper_ = std::make_unique<KeptIndices>(mapping_.kept.subspan(y * cut.width + x), cut.width,
                                            cut.size.width, *mapping_.options.transparentIndex);
    return Status::ok();
  }

  // Takes the statistics of the image mapped: added to those before it, or
  // in a picture of one image, the part's own.
  void takeStatistics() {
    if (mapping_.cut.count() > 1) {
      addStatistics(statistics_, mapper_->statistics());
    } else {
      statistics_ = mapper_->statistics();
    }
    mapper_.reset();
  }

  const Mapping& mapping_;
  PaletteMatcher& matcher_;
  std::uint64_t begin_;
  std::uint64_t end_;
  std::unique_ptr<RowMapper> mapper_;  // of the image being mapped
  MatchStatistics statistics_;
  std::vector<std::uint8_t> rgba_;  // rows copied out of a band
  std::vector<Oklab> lab_;
};

// Where the second of a picture's two parts begins (see Part): in a picture
// of many images, at its middle image; in one of one image, at its middle
// row, a multiple of 8 rows so that the ordered dither's pattern goes on
// unbroken, but error diffusion runs through the whole image.
std::uint64_t middleOf(const Cut& cut, Dither dither) {
  const std::uint32_t height = cut.size.height;
  if (cut.count() > 1) return cut.count() / 2 * std::uint64_t{height};
  return dither == Dither::FloydSteinberg ? height : height / 2 / 8 * 8;
}

// Packs a picture a band of rows at a time, top to bottom, in its two parts:
// at once where it has two matchers, one after the other with one. Neither
// the images nor their statistics depend on the bands or the matchers.
class PicturePacker {
 public:
  // For a picture cut as `cut`, mapped as `asked` says, or keeping `kept`,
  // its own indices, where they are given.
  PicturePacker(const Cut& cut, const PackSettings& settings, std::span<const std::uint8_t> kept,
                std::span<const std::unique_ptr<PaletteMatcher>> matchers)
      : asked_(settings.match),
        display_(settings.display),
        images_(cut.count(), IndexedImage{cut.size.width, cut.size.height, {}}),
        mapping_{cut, mappingOptions(settings.match), kept, images_},
        parts_{Part(mapping_, *matchers.front(), 0, middleOf(cut, settings.match.dither)),
               Part(mapping_, *matchers.back(), middleOf(cut, settings.match.dither),
                    cut.count() * std::uint64_t{cut.size.height})},
        parallel_(matchers.size() > 1) {
    const std::uint64_t pixels = std::uint64_t{cut.size.width} * cut.size.height;
    for (IndexedImage& image : images_) {
      Status status = sizeIndices(image, pixels);
      if (status.isOk()) continue;
      mapped_ = std::move(status);
      break;
    }
  }
  PicturePacker(const PicturePacker&) = delete;
  PicturePacker& operator=(const PicturePacker&) = delete;

  // Checks the picture's next band for transparent pixels without an index,
  // and maps it while all is well.
  void take(const RowBand& band) {
    if (transparency_.isOk()) {
      transparency_ = checkTransparency(band.rgba, mapping_.cut.width, band.first, asked_);
    }
    if (transparency_.isOk() && mapped_.isOk()) mapped_ = mapParts(band);
    if (outcome().isOk() && asked_.transparentIndex && !keyed_) findKeyed(band);
  }

  // The first transparent pixel without an index, else the first other fault.
  Status outcome() const { return transparency_.isOk() ? mapped_ : transparency_; }

  // Once every band was taken: outcome(), and when it is ok, the images and
  // what packing them gave, moved into `packed`.
  Status finish(PackedPicture& packed) {
    Status status = outcome();
    if (!status.isOk()) return status;
    packed.report = {};
    packed.report.images = images_.size();
    packed.report.paletteKept = !mapping_.kept.empty();
    packed.report.keyedPixel = keyed_;
    for (const Part& part : parts_) addStatistics(packed.report.statistics, part.statistics());
    packed.images = std::move(images_);
    return status;
  }

 private:
  Status mapParts(const RowBand& band) {
    std::array<Status, 2> status;
    if (parallel_) {
      inParallel([&] { status[0] = parts_[0].map(band); },
                 [&] { status[1] = parts_[1].map(band); });
    } else {
      status[0] = parts_[0].map(band);
      if (status[0].isOk()) status[1] = parts_[1].map(band);
    }
    return status[0].isOk() ? status[1] : status[0];
  }

  // Looks in `band`, mapped, for an opaque pixel that took the transparent
  // index's colour, the first of which keyed_ keeps.
  void findKeyed(const RowBand& band) {
    const Palette& palette = paletteOf(display_);
    const PixelValue key = palette[*asked_.transparentIndex];
    const Cut& cut = mapping_.cut;
    for (std::uint32_t r = 0; r < band.rows && !keyed_; ++r) {
      const std::uint32_t y = band.first + r;
      // cppcheck-suppress redundantInitialization ; row is read below, nothing overwrites it
      const std::uint8_t* row = band.rgba.data() + 4 * std::size_t{cut.width} * r;
      const std::size_t imageRow = std::size_t{y / cut.size.height} * cut.columns();
      const std::size_t within = std::size_t{y % cut.size.height} * cut.size.width;
      for (std::uint32_t x = 0; x < cut.width; ++x) {
        const IndexedImage& image = images_[imageRow + x / cut.size.width];
        const std::uint8_t index = image.indices[within + x % cut.size.width];
        if (!isTransparent(&row[std::size_t{4} * x]) && palette[index] == key) {
          keyed_ = {x, y};
          break;
        }
      }
    }
  }

  MatchOptions asked_;
  PixelFormat display_;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> keyed_;
  std::vector<IndexedImage> images_;
  Mapping mapping_;
  std::array<Part, 2> parts_;
  bool parallel_;
  Status transparency_;
  Status mapped_;
};

}  // namespace

Status cutOf(std::uint32_t width, std::uint32_t height, const std::optional<TileSize>& tile,
             Cut& cut) {
  if (!tile) {
    if (width > kLargestSide || height > kLargestSide) {
      return Status::tooLarge("it is " + sizeOf(width, height) +
                              " pixels, more than 65535 on a side; cut it into tiles with --tile");
    }
    cut = {width, height, {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)}};
    return Status::ok();
  }
  if (width % tile->width != 0 || height % tile->height != 0) {
    return Status::unsuitable("it is " + sizeOf(width, height) +
                              " pixels, not a whole number of tiles of " +
                              sizeOf(tile->width, tile->height));
  }
  cut = {width, height, *tile};
  return Status::ok();
}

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
                   PackedPicture& packed) {
  Cut cut;
  Status status = cutOf(picture.width, picture.height, settings.tile, cut);
  if (!status.isOk()) return status;
  const bool large = std::uint64_t{picture.width} * picture.height >= kParallelPixels;
  PicturePacker packer(
      cut, settings,
      hasSpritePalette(picture) ? std::span(picture.indices) : std::span<const std::uint8_t>(),
      std::span(matchers).first(large ? matchers.size() : 1));
  packer.take({picture.rgba, {}, 0, picture.height});
  if (settings.onRows) settings.onRows(picture.height);
  return packer.finish(packed);
}

std::optional<BandShape> packedWhileRead(const PngHeader& header, const PackSettings& settings) {
  Cut cut;
  if (header.indexed || header.interlaced ||
      std::uint64_t{header.width} * header.height < kParallelPixels ||
      !cutOf(header.width, header.height, settings.tile, cut).isOk()) {
    return std::nullopt;
  }
  const std::uint32_t rows = settings.tile ? cut.size.height : 1;
  if (std::uint64_t{4} * header.width * rows > kLargestTileRow) return std::nullopt;
  return BandShape{rows, true};
}

Status packRows(Matchers& matchers, RowStream& rows, const PackSettings& settings,
                PackedPicture& packed, Status& read) {
  Cut cut;
  Status status = cutOf(rows.width(), rows.height(), settings.tile, cut);
  if (!status.isOk()) {
    read = rows.finish();
    return status;
  }
  PicturePacker packer(cut, settings, {}, std::span(matchers).first(1));
  RowBand band;
  std::uint64_t unmetBefore = 0;  // the matcher's unmet pixels before the band
  while (rows.next(band)) {
    packer.take(band);
    // Without dither, OKLab values spare work only for colours not met
    // before: the reading side works them out while a quarter of the pixels
    // or more are such, unless this side had to wait for the band, when the
    // reading side is the slower and this one works them out itself.
    const std::uint64_t unmet = matchers.front()->unmetPixels();
    if (settings.match.dither == Dither::None) {
      rows.wantLab(!rows.waited() &&
                   4 * (unmet - unmetBefore) >= std::uint64_t{band.rows} * rows.width());
    }
    unmetBefore = unmet;
    rows.release();
    if (settings.onRows) settings.onRows(band.rows);
    if (!packer.outcome().isOk()) rows.stop();  // the picture is refused: read no more of it
  }
  read = rows.finish();
  return read.isOk() ? packer.finish(packed) : packer.outcome();
}

}  // namespace zendrel
