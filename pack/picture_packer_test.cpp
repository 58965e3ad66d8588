// Turning pictures into images: tiles, the palette kept, transparency, the
// statistics, and pictures packed while they are read.
#include "pack/picture_packer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <thread>

#include "colour/palette.h"

namespace zendrel {
namespace {

Rgb spriteColour(std::uint8_t index) { return toRgb(palette565[index], PixelFormat::Rgb565); }

// A picture of `width` × `height` pixels of the given colours, opaque.
PngPicture pictureOf(std::uint32_t width, std::uint32_t height, const std::vector<Rgb>& colours) {
  PngPicture picture{width, height, {}, {}, {}, {}};
  for (const Rgb& c : colours)
    picture.rgba.insert(picture.rgba.end(), {c.red, c.green, c.blue, 255});
  return picture;
}

// A palette picture with the whole sprite palette and these indices.
PngPicture withSpritePalette(std::uint32_t width, std::uint32_t height,
                             const std::vector<std::uint8_t>& indices) {
  std::vector<Rgb> colours;
  colours.reserve(indices.size());
  for (std::uint8_t index : indices) colours.push_back(spriteColour(index));
  PngPicture picture = pictureOf(width, height, colours);
  picture.indices = indices;
  const std::array<Rgb, 256> palette = paletteAsRgb();
  picture.palette.assign(palette.begin(), palette.end());
  return picture;
}

class PicturePackerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(makeMatchers(matchers).isOk()); }

  Status pack(const PngPicture& picture, const PackSettings& settings) {
    packed = {};
    return packPicture(matchers, picture, settings, packed);
  }

  // What packing a picture while it is read gave: packRows's status, how
  // reading ended, and the picture packed.
  struct Streamed {
    Status status;
    Status read;
    PackedPicture packed;
  };

  // Packs `picture` with packRows, its rows handed over by another thread
  // that ends reading with `ending` after `rowsRead` rows.
  Streamed packStreamed(const PngPicture& picture, const PackSettings& settings,
                        std::uint32_t rowsRead, const Status& ending) {
    RowStream rows(
        picture.width, picture.height,
        packedWhileRead({picture.width, picture.height, false, false}, settings).value());
    std::thread reader([&] {
      for (std::uint32_t row = 0; row < rowsRead;) {
        const EmptyBand band = rows.emptyBand();
        if (band.rgba.empty()) break;  // stopped: the picture was refused
        std::copy_n(picture.rgba.begin() + std::ptrdiff_t{4} * picture.width * row,
                    band.rgba.size(), band.rgba.begin());
        if (!band.lab.empty()) toOklab(band.rgba, band.lab);
        row += static_cast<std::uint32_t>(band.rgba.size() / (std::size_t{4} * picture.width));
        rows.filled();
      }
      rows.end(ending);
    });
    Streamed streamed;
    streamed.status = packRows(matchers, rows, settings, streamed.packed, streamed.read);
    reader.join();
    return streamed;
  }

  Matchers matchers;
  PackedPicture packed;
};

TEST_F(PicturePackerTest, PaletteColoursTakeTheirLowestIndex) {
  // White stands at indices 1 to 10, 242 and 246 to 255; black at 0 and 243 to 245.
  ASSERT_TRUE(
      pack(pictureOf(3, 1, {spriteColour(250), spriteColour(244), spriteColour(77)}), {}).isOk());
  ASSERT_EQ(packed.images.size(), 1u);
  EXPECT_EQ(packed.images[0].width, 3);
  EXPECT_EQ(packed.images[0].indices, (std::vector<std::uint8_t>{1, 0, 77}));
  EXPECT_FALSE(packed.report.paletteKept);
  EXPECT_EQ(packed.report.statistics.inexactPixels, 0u);
}

// Indices of a picture with the sprite palette are kept, even where another
// index has the same colour, so that a sprite file survives the round trip.
TEST_F(PicturePackerTest, SpritePaletteKeepsEveryIndex) {
  ASSERT_TRUE(pack(withSpritePalette(4, 1, {250, 244, 77, 1}), {}).isOk());
  EXPECT_TRUE(packed.report.paletteKept);
  EXPECT_EQ(packed.images[0].indices, (std::vector<std::uint8_t>{250, 244, 77, 1}));
  PngPicture changed = withSpritePalette(4, 1, {250, 244, 77, 1});
  changed.palette[200] = {1, 2, 3};
  ASSERT_TRUE(pack(changed, {}).isOk());
  EXPECT_FALSE(packed.report.paletteKept);
  EXPECT_EQ(packed.images[0].indices, (std::vector<std::uint8_t>{1, 0, 77, 1}));
}

TEST_F(PicturePackerTest, TilesGoLeftToRightThenTopToBottom) {
  // Indices 0 to 11 in a 4 × 3 picture, cut into 2 × 1 tiles and 4 × 3 ones.
  std::vector<std::uint8_t> indices(12);
  for (std::uint8_t i = 0; i < 12; ++i) indices[i] = static_cast<std::uint8_t>(20 + i);
  ASSERT_TRUE(pack(withSpritePalette(4, 3, indices), {TileSize{2, 1}, {}}).isOk());
  ASSERT_EQ(packed.images.size(), 6u);
  EXPECT_EQ(packed.report.images, 6u);
  EXPECT_EQ(packed.images[1].indices, (std::vector<std::uint8_t>{22, 23}));
  EXPECT_EQ(packed.images[2].indices, (std::vector<std::uint8_t>{24, 25}));
  ASSERT_TRUE(
      pack(pictureOf(4, 2, std::vector<Rgb>(8, spriteColour(30))), {TileSize{2, 2}, {}}).isOk());
  ASSERT_EQ(packed.images.size(), 2u);
  EXPECT_EQ(packed.images[1].indices, std::vector<std::uint8_t>(4, 30));
}

TEST_F(PicturePackerTest, PicturesThatCannotBeCut) {
  Status status = pack(pictureOf(5, 4, std::vector<Rgb>(20)), {TileSize{2, 2}, {}});
  EXPECT_EQ(status.code(), Status::Code::Unsuitable);
  EXPECT_EQ(status.detail(), "it is 5 x 4 pixels, not a whole number of tiles of 2 x 2");
  status = pack(pictureOf(65536, 1, std::vector<Rgb>(65536)), {});
  EXPECT_EQ(status.code(), Status::Code::TooLarge);
  EXPECT_EQ(status.detail(),
            "it is 65536 x 1 pixels, more than 65535 on a side; cut it into tiles with --tile");
  EXPECT_TRUE(pack(pictureOf(65536, 1, std::vector<Rgb>(65536)), {TileSize{16384, 1}, {}}).isOk());
  EXPECT_EQ(packed.images.size(), 4u);
}

TEST_F(PicturePackerTest, TransparentPixelsNeedTheirIndex) {
  for (bool palette : {false, true}) {
    PngPicture picture = palette ? withSpritePalette(3, 2, {11, 12, 13, 14, 15, 16})
                                 : pictureOf(3, 2, std::vector<Rgb>(6, spriteColour(40)));
    picture.rgba[4 * 5 + 3] = 127;  // column 2, row 1
    picture.rgba[4 * 1 + 3] = 128;  // opaque enough
    const Status status = pack(picture, {});
    EXPECT_EQ(status.detail(),
              "pixel 2, 1 is transparent (alpha 127); give the index such pixels take with "
              "--transparent N");
    EXPECT_TRUE(packed.images.empty());
    ASSERT_TRUE(pack(picture, {TileSize{3, 1}, {Dither::None, 250}}).isOk());
    EXPECT_EQ(packed.images[1].indices[2], 250);
    EXPECT_EQ(packed.report.statistics.transparentPixels, 1u);
    EXPECT_EQ(packed.report.statistics.opaquePixels, 5u);
  }
}

TEST_F(PicturePackerTest, StatisticsOfColoursThatAreNoPaletteColour) {
  ASSERT_TRUE(pack(pictureOf(2, 2, {spriteColour(40), {255, 0, 0}, {0, 255, 0}, spriteColour(9)}),
                   {TileSize{1, 1}, {}})
                  .isOk());
  EXPECT_EQ(packed.report.statistics.opaquePixels, 4u);
  EXPECT_EQ(packed.report.statistics.inexactPixels, 2u);
  EXPECT_GT(packed.report.statistics.largestDeltaE, 1.0);
  EXPECT_LT(packed.report.statistics.meanDeltaE, packed.report.statistics.largestDeltaE);
}

// A picture of random colours, some transparent when `transparent`.
PngPicture noisePicture(std::uint32_t width, std::uint32_t height, bool transparent) {
  std::mt19937 random(5);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same picture every run
  PngPicture picture{width, height, {}, {}, {}, {}};
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    const auto level = [&] { return static_cast<std::uint8_t>(random()); };
    const bool clear = transparent && i % 101 == 7;
    picture.rgba.insert(picture.rgba.end(),
                        {level(), level(), level(), clear ? std::uint8_t{0} : std::uint8_t{255}});
  }
  return picture;
}

// Rows of 20000 pixels come three to a band, or a row of 7-row tiles, so
// that bands straddle the middle row where the second part begins, and the
// middle tile; tiles as wide as the picture, and a picture that is one tile:
// the same images and report as the whole picture's, whole or in tiles, in
// every mode.
TEST_F(PicturePackerTest, PicturesPackedWhileReadAsWhole) {
  const PngPicture wide = noisePicture(20000, 21, true);
  const PngPicture square = noisePicture(512, 512, true);
  const struct {
    const PngPicture& picture;
    std::optional<TileSize> tile;
  } cases[] = {
      {wide, std::nullopt},       {wide, TileSize{5000, 3}},    {wide, TileSize{500, 7}},
      {wide, TileSize{20000, 3}}, {square, TileSize{512, 512}},
  };
  for (const auto& c : cases) {
    for (const Dither dither : {Dither::None, Dither::FloydSteinberg, Dither::Ordered}) {
      SCOPED_TRACE(testing::Message()
                   << c.picture.width << " x " << c.picture.height << ", tile "
                   << (c.tile ? c.tile->width : 0) << ", dither " << static_cast<int>(dither));
      const PackSettings settings{c.tile, {dither, 3}};
      ASSERT_TRUE(pack(c.picture, settings).isOk());
      const Streamed streamed = packStreamed(c.picture, settings, c.picture.height, Status::ok());
      ASSERT_TRUE(streamed.status.isOk());
      EXPECT_TRUE(streamed.read.isOk());
      ASSERT_EQ(streamed.packed.images.size(), packed.images.size());
      for (std::size_t k = 0; k < packed.images.size(); ++k) {
        ASSERT_EQ(streamed.packed.images[k].width, packed.images[k].width);
        ASSERT_EQ(streamed.packed.images[k].indices, packed.images[k].indices) << "image " << k;
      }
      const MatchStatistics& got = streamed.packed.report.statistics;
      const MatchStatistics& want = packed.report.statistics;
      EXPECT_EQ(streamed.packed.report.images, packed.report.images);
      EXPECT_EQ(got.opaquePixels, want.opaquePixels);
      EXPECT_EQ(got.transparentPixels, want.transparentPixels);
      EXPECT_EQ(got.inexactPixels, want.inexactPixels);
      EXPECT_EQ(got.meanDeltaE, want.meanDeltaE);
      EXPECT_EQ(got.largestDeltaE, want.largestDeltaE);
    }
  }
}

// A transparent pixel is named as packPicture names it, by its row in the
// picture; reading that fails comes first, and nothing is packed.
// Progress comes from the work: every band of rows packed is told, as it is
// packed, whether the picture was read whole or in bands.
TEST_F(PicturePackerTest, EveryRowPackedIsTold) {
  const PngPicture picture = noisePicture(600, 500, false);
  std::vector<std::uint32_t> told;
  PackSettings settings{TileSize{600, 20}, {}};
  settings.onRows = [&](std::uint32_t rows) { told.push_back(rows); };
  ASSERT_TRUE(packStreamed(picture, settings, 500, Status::ok()).status.isOk());
  EXPECT_GT(told.size(), 1u) << "more than one band";
  EXPECT_EQ(std::accumulate(told.begin(), told.end(), 0u), 500u);
  told.clear();
  ASSERT_TRUE(pack(picture, settings).isOk());
  EXPECT_EQ(told, std::vector<std::uint32_t>{500});
}

TEST_F(PicturePackerTest, PicturesPackedWhileReadFailAsWhole) {
  PngPicture picture = noisePicture(20000, 21, false);
  picture.rgba[4 * (std::size_t{20000} * 17 + 3) + 3] = 9;
  Streamed streamed = packStreamed(picture, {}, 21, Status::ok());
  EXPECT_EQ(streamed.status.detail(), pack(picture, {}).detail());
  EXPECT_EQ(streamed.status.detail(),
            "pixel 3, 17 is transparent (alpha 9); give the index such pixels take with "
            "--transparent N");
  EXPECT_TRUE(streamed.read.isOk());
  // Packing's own status does not count once reading failed.
  streamed = packStreamed(picture, {}, 12, Status::damaged("cut"));
  EXPECT_EQ(streamed.read.detail(), "cut");
  EXPECT_TRUE(streamed.packed.images.empty());
}

// The rgba of the `size` tile at column `x`, row `y` of `picture`.
std::vector<std::uint8_t> tileOf(const PngPicture& picture, std::uint32_t x, std::uint32_t y,
                                 TileSize size) {
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t row = y; row < y + size.height; ++row) {
    const auto from =
        picture.rgba.begin() + std::ptrdiff_t{4} * (std::ptrdiff_t{row} * picture.width + x);
    rgba.insert(rgba.end(), from, from + std::ptrdiff_t{4} * size.width);
  }
  return rgba;
}

// A picture large enough to be mapped in two parts at once gives with one
// matcher what it gives with two, and each image's indices are those
// mapToPalette gives it whole: the parts join unseen, the ordered pattern and
// error diffusion go on across them.
TEST_F(PicturePackerTest, TheSameWithOneMatcherOrTwo) {
  Matchers one(1);
  Matchers two(2);
  ASSERT_TRUE(PaletteMatcher::create(one[0]).isOk());
  ASSERT_TRUE(PaletteMatcher::create(two[0]).isOk());
  ASSERT_TRUE(PaletteMatcher::create(two[1]).isOk());
  const PngPicture picture = noisePicture(1024, 300, true);  // the middle row is 144
  for (const std::optional<TileSize> tile :
       {std::optional<TileSize>{}, std::optional{TileSize{64, 60}}}) {
    for (const Dither dither : {Dither::None, Dither::FloydSteinberg, Dither::Ordered}) {
      SCOPED_TRACE(testing::Message() << "tile " << (tile ? tile->width : 0) << ", dither "
                                      << static_cast<int>(dither));
      const PackSettings settings{tile, {dither, 3}};
      PackedPicture alone;
      PackedPicture paired;
      ASSERT_TRUE(packPicture(one, picture, settings, alone).isOk());
      ASSERT_TRUE(packPicture(two, picture, settings, paired).isOk());
      ASSERT_EQ(alone.images.size(), paired.images.size());
      const TileSize size = tile.value_or(TileSize{1024, 300});
      for (std::size_t k = 0; k < alone.images.size(); ++k) {
        ASSERT_EQ(alone.images[k].indices, paired.images[k].indices) << "image " << k;
        const auto x = static_cast<std::uint32_t>(k % (1024 / size.width) * size.width);
        const auto y = static_cast<std::uint32_t>(k / (1024 / size.width) * size.height);
        const std::vector<std::uint8_t> rgba = tileOf(picture, x, y, size);
        std::vector<std::uint8_t> indices;
        MatchStatistics statistics;
        ASSERT_TRUE(mapToPalette(*one[0], {rgba, size.width, size.height}, settings.match, indices,
                                 statistics)
                        .isOk());
        ASSERT_EQ(alone.images[k].indices, indices) << "image " << k;
      }
      const MatchStatistics& got = paired.report.statistics;
      const MatchStatistics& want = alone.report.statistics;
      EXPECT_EQ(got.opaquePixels, want.opaquePixels);
      EXPECT_EQ(got.transparentPixels, want.transparentPixels);
      EXPECT_EQ(got.inexactPixels, want.inexactPixels);
      EXPECT_EQ(got.meanDeltaE, want.meanDeltaE);
      EXPECT_EQ(got.largestDeltaE, want.largestDeltaE);
    }
  }
}

// Only large pictures neither indexed nor interlaced are packed while they
// are read, whole or in tiles they hold a whole number of, of rows that fit
// the stream's bands.
TEST(PackedWhileReadTest, LargePicturesThatCanBeCut) {
  const struct {
    PngHeader header;
    std::optional<TileSize> tile;
    std::uint32_t bandRows;  // 0 for read whole
  } cases[] = {
      {{20000, 21, false, false}, std::nullopt, 1},
      {{20000, 21, true, false}, std::nullopt, 0},
      {{20000, 21, false, true}, std::nullopt, 0},
      {{500, 500, false, false}, std::nullopt, 0},  // fewer than 2^18 pixels
      {{65536, 5, false, false}, std::nullopt, 0},
      {{20000, 21, false, false}, TileSize{100, 7}, 7},
      {{20000, 21, false, false}, TileSize{100, 2}, 0},
      {{65536, 5, false, false}, TileSize{16, 5}, 0},  // a row of tiles past 1 MiB
  };
  for (const auto& c : cases) {
    const std::optional<BandShape> shape = packedWhileRead(c.header, {c.tile, {}});
    EXPECT_EQ(shape ? shape->rows : 0, c.bandRows) << c.header.width << " x " << c.header.height;
  }
  for (const Dither dither : {Dither::None, Dither::FloydSteinberg, Dither::Ordered}) {
    EXPECT_TRUE(
        packedWhileRead({20000, 21, false, false}, {std::nullopt, {dither, {}}}).value().withLab);
  }
}

}  // namespace
}  // namespace zendrel
