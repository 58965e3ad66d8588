// Reading PNG pictures of every colour type, bit depth and interlacing as
// 8-bit RGBA with the values as stored, palette pictures' indices, and
// refusing damaged and oversized pictures.
#include "png/png_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <tuple>

#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

using testing::pngChunk;
using testing::PngToWrite;
using testing::writePng;
using Samples = std::vector<std::uint16_t>;
using Bytes = std::vector<std::uint8_t>;

Status read(const std::string& png, PngPicture& picture, const PngLimits& limits = {}) {
  std::istringstream in(png);
  return readPng(in, picture, limits);
}

PngPicture readWell(const std::string& png) {
  PngPicture picture;
  const Status status = read(png, picture);
  EXPECT_TRUE(status.isOk()) << status.detail();
  return picture;
}

// Opaque grey pixels of the given levels, as RGBA.
Bytes greys(std::initializer_list<std::uint8_t> levels) {
  Bytes rgba;
  for (std::uint8_t level : levels) rgba.insert(rgba.end(), {level, level, level, 255});
  return rgba;
}

// The value a 16-bit sample must read as.
std::uint8_t to8(std::uint32_t v) { return static_cast<std::uint8_t>((v * 255 + 32767) / 65535); }

const std::vector<png_color> kPalette = {{1, 2, 3}, {250, 128, 0}, {0, 255, 9}, {77, 78, 79}};

// As much of kPalette as indices of `bitDepth` bits reach.
std::vector<png_color> paletteFor(int bitDepth) {
  return {kPalette.begin(), kPalette.begin() + std::min(4, 1 << bitDepth)};
}

// A colour type and bit depth, one row of pixels and what they read as.
struct DepthCase {
  const char* name;
  int colourType;
  int bitDepth;
  Samples row;
  Bytes rgba;
};

std::ostream& operator<<(std::ostream& out, const DepthCase& c) { return out << c.name; }

// The RGBA of kPalette's entries at `indices`.
Bytes entries(std::initializer_list<int> indices) {
  Bytes rgba;
  for (const int k : indices) {
    const png_color& entry = kPalette[static_cast<std::size_t>(k)];
    rgba.insert(rgba.end(), {entry.red, entry.green, entry.blue, 255});
  }
  return rgba;
}

// 0x00FF rounds up to 1 where dropping the low byte would give 0; 0x0080 and
// 0x8100 lie just below a half, 0x0081 and 0x8101 just above.
// clang-format off
const DepthCase kDepthCases[] = {
    {"grey1", PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 0, 1, 0, 0, 1, 1},
     greys({0, 255, 255, 0, 255, 0, 0, 255, 255})},
    {"grey2", PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3, 2}, greys({0, 85, 170, 255, 170})},
    {"grey4", PNG_COLOR_TYPE_GRAY, 4, {0, 1, 7, 15, 8}, greys({0, 17, 119, 255, 136})},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8, {0, 1, 128, 254, 255}, greys({0, 1, 128, 254, 255})},
    {"grey16", PNG_COLOR_TYPE_GRAY, 16, {0, 0x0080, 0x0081, 0x00FF, 0x8100, 0x8101, 0xFFFF},
     greys({0, 0, 1, 1, 128, 129, 255})},
    {"greyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0, 255, 200, 0, 255, 7},
     {0, 0, 0, 255, 200, 200, 200, 0, 255, 255, 255, 7}},
    {"greyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xFFFF, 0, 0x0081, 0x8101},
     {255, 255, 255, 0, 1, 1, 1, 129}},
    {"rgb8", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 255, 128, 0, 0, 0, 254},
     {1, 2, 3, 255, 255, 128, 0, 255, 0, 0, 254, 255}},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16, {0x0080, 0x0081, 0xFFFF, 0x8100, 0x8101, 0},
     {0, 1, 255, 255, 128, 129, 0, 255}},
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 255, 0, 128, 0},
     {1, 2, 3, 4, 255, 0, 128, 0}},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x00FF, 0x8100, 0x8101, 0x0080, 0, 0xFFFF, 1, 0x7FFF},
     {1, 128, 129, 0, 0, 255, 0, 127}},
    {"palette1", PNG_COLOR_TYPE_PALETTE, 1, {1, 0, 0, 1, 1, 1, 0, 1, 0},
     entries({1, 0, 0, 1, 1, 1, 0, 1, 0})},
    {"palette2", PNG_COLOR_TYPE_PALETTE, 2, {3, 2, 1, 0, 2}, entries({3, 2, 1, 0, 2})},
    {"palette4", PNG_COLOR_TYPE_PALETTE, 4, {2, 3, 0}, entries({2, 3, 0})},
    {"palette8", PNG_COLOR_TYPE_PALETTE, 8, {3, 1, 2, 0}, entries({3, 1, 2, 0})},
};
// clang-format on

// `pixels` of `size` values each, last pixel first.
template <typename T>
std::vector<T> reversedPixels(const std::vector<T>& pixels, std::size_t size) {
  std::vector<T> reversed;
  for (std::size_t at = pixels.size(); at >= size; at -= size) {
    reversed.insert(reversed.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at - size),
                    pixels.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return reversed;
}

// Two rows: the case's row, then the same pixels the other way round.
template <typename T>
std::vector<T> twoRows(const std::vector<T>& row, std::size_t size) {
  std::vector<T> rows = row;
  const std::vector<T> reversed = reversedPixels(row, size);
  rows.insert(rows.end(), reversed.begin(), reversed.end());
  return rows;
}

class DepthTest : public ::testing::TestWithParam<std::tuple<DepthCase, bool>> {};

TEST_P(DepthTest, ReadsEveryPixelAsStored) {
  const DepthCase& c = std::get<0>(GetParam());
  const bool interlaced = std::get<1>(GetParam());
  const auto samplesPerPixel = static_cast<std::size_t>(testing::samplesPerPixel(c.colourType));
  PngToWrite png = testing::pngPicture(static_cast<std::uint32_t>(c.row.size() / samplesPerPixel),
                                       2, c.colourType, c.bitDepth);
  png.interlaced = interlaced;
  png.samples = twoRows(c.row, samplesPerPixel);
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) png.palette = paletteFor(c.bitDepth);
  const PngPicture picture = readWell(writePng(png));
  EXPECT_EQ(picture.width, png.width);
  EXPECT_EQ(picture.height, 2u);
  EXPECT_EQ(picture.rgba, twoRows(c.rgba, 4));
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    EXPECT_EQ(picture.indices, Bytes(png.samples.begin(), png.samples.end()));
    EXPECT_EQ(picture.palette.size(), png.palette.size());
  } else {
    EXPECT_TRUE(picture.indices.empty() && picture.palette.empty());
  }
  EXPECT_TRUE(picture.paletteAlpha.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryColourTypeAndDepth, DepthTest,
                         ::testing::Combine(::testing::ValuesIn(kDepthCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_interlaced" : "");
                         });

// Pictures large enough for all seven passes of interlacing, every pixel
// different from its neighbours: the interlaced file reads as the plain one.
TEST(PngReaderTest, InterlacedPicturesReadAsPlainOnes) {
  for (const int depth : {1, 8, 16}) {
    const int colourType = depth == 16  ? PNG_COLOR_TYPE_RGB_ALPHA
                           : depth == 1 ? PNG_COLOR_TYPE_PALETTE
                                        : PNG_COLOR_TYPE_GRAY;
    PngToWrite png = testing::pngPicture(19, 13, colourType, depth);
    const int samples = 19 * 13 * testing::samplesPerPixel(colourType);
    for (int i = 0; i < samples; ++i) {
      png.samples.push_back(static_cast<std::uint16_t>((i * 40503 + i / 19) % (1 << depth)));
    }
    if (depth == 1) png.palette = paletteFor(1);
    const PngPicture plain = readWell(writePng(png));
    png.interlaced = true;
    const PngPicture interlaced = readWell(writePng(png));
    EXPECT_EQ(interlaced.rgba, plain.rgba) << depth << " bits";
    EXPECT_EQ(interlaced.indices, plain.indices) << depth << " bits";
    if (depth == 8) {
      for (std::size_t i = 0; i < png.samples.size(); ++i) {
        ASSERT_EQ(plain.rgba[4 * i], png.samples[i]) << i;
      }
    }
  }
}

// Every 16-bit value of every channel becomes (v × 255 + 32767) / 65535.
TEST(PngReaderTest, SixteenBitsRoundToTheNearestEightBitValue) {
  PngToWrite grey = testing::pngPicture(256, 256, PNG_COLOR_TYPE_GRAY, 16);
  PngToWrite rgba = grey;
  rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  // Each channel takes every value once: red counts up, green down, blue and
  // alpha in other orders.
  for (std::uint32_t v = 0; v < 65536; ++v) {
    grey.samples.push_back(static_cast<std::uint16_t>(v));
    rgba.samples.insert(
        rgba.samples.end(),
        {static_cast<std::uint16_t>(v), static_cast<std::uint16_t>(65535 - v),
         static_cast<std::uint16_t>(v ^ 0xA5A5), static_cast<std::uint16_t>(v * 40503)});
  }
  const PngPicture greyRead = readWell(writePng(grey));
  const PngPicture rgbaRead = readWell(writePng(rgba));
  ASSERT_EQ(greyRead.rgba.size(), 4u * 65536);
  ASSERT_EQ(rgbaRead.rgba.size(), 4u * 65536);
  for (std::size_t i = 0; i < 65536; ++i) {
    const std::uint8_t level = to8(grey.samples[i]);
    ASSERT_EQ(Bytes(&greyRead.rgba[4 * i], &greyRead.rgba[4 * i + 4]), greys({level})) << i;
    for (std::size_t c = 0; c < 4; ++c) {
      ASSERT_EQ(rgbaRead.rgba[4 * i + c], to8(rgba.samples[4 * i + c])) << i << " channel " << c;
    }
  }
}

// A grey or RGB picture's tRNS colour: exactly the pixels of that stored
// value become transparent, compared before 16 bits are rounded to 8.
struct TransparentCase {
  const char* name;
  int colourType;
  int bitDepth;
  png_color_16 key;
  Samples row;
  Bytes rgba;
};

png_color_16 greyKey(std::uint16_t grey) { return {0, 0, 0, 0, grey}; }
png_color_16 rgbKey(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  return {0, red, green, blue, 0};
}

std::ostream& operator<<(std::ostream& out, const TransparentCase& c) { return out << c.name; }

class TransparentTest : public ::testing::TestWithParam<TransparentCase> {};

TEST_P(TransparentTest, OnlyTheKeyColourIsTransparent) {
  const TransparentCase& c = GetParam();
  const auto samplesPerPixel = static_cast<std::size_t>(testing::samplesPerPixel(c.colourType));
  PngToWrite png = testing::pngPicture(static_cast<std::uint32_t>(c.row.size() / samplesPerPixel),
                                       1, c.colourType, c.bitDepth);
  png.samples = c.row;
  png.transparent = c.key;
  EXPECT_EQ(readWell(writePng(png)).rgba, c.rgba);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    GreyAndRgb, TransparentTest,
    ::testing::Values(
        TransparentCase{"grey1", PNG_COLOR_TYPE_GRAY, 1, greyKey(1), {0, 1},
                        {0, 0, 0, 255, 255, 255, 255, 0}},
        TransparentCase{"grey2", PNG_COLOR_TYPE_GRAY, 2, greyKey(2), {1, 2, 3},
                        {85, 85, 85, 255, 170, 170, 170, 0, 255, 255, 255, 255}},
        TransparentCase{"grey4", PNG_COLOR_TYPE_GRAY, 4, greyKey(0), {0, 15},
                        {0, 0, 0, 0, 255, 255, 255, 255}},
        TransparentCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, greyKey(77), {77, 78},
                        {77, 77, 77, 0, 78, 78, 78, 255}},
        // Both values read as 18; only the stored one is transparent.
        TransparentCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, greyKey(0x1234), {0x1234, 0x1235},
                        {18, 18, 18, 0, 18, 18, 18, 255}},
        TransparentCase{"rgb8", PNG_COLOR_TYPE_RGB, 8, rgbKey(1, 2, 3),
                        {1, 2, 3, 1, 2, 4, 3, 2, 1},
                        {1, 2, 3, 0, 1, 2, 4, 255, 3, 2, 1, 255}},
        TransparentCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, rgbKey(0x1000, 0x2000, 0x3000),
                        {0x1000, 0x2000, 0x3000, 0x1000, 0x2000, 0x3001},
                        {16, 32, 48, 0, 16, 32, 48, 255}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The packer keeps a palette picture's indices when its palette is the
// sprite palette: they, the PLTE and the tRNS entries come back as stored.
TEST(PngReaderTest, PalettePicturesHandBackIndicesAndPalette) {
  PngToWrite png = testing::pngPicture(16, 16, PNG_COLOR_TYPE_PALETTE);
  for (int i = 0; i < 256; ++i) {
    png.palette.push_back(
        {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)});
    png.paletteAlpha.push_back(static_cast<std::uint8_t>(i * 3));
    png.samples.push_back(static_cast<std::uint16_t>(i * 11 % 256));
  }
  const PngPicture picture = readWell(writePng(png));
  EXPECT_EQ(picture.indices, Bytes(png.samples.begin(), png.samples.end()));
  ASSERT_EQ(picture.palette.size(), 256u);
  EXPECT_EQ(picture.palette[200], (Rgb{200, 55, 200 * 7 % 256}));
  EXPECT_EQ(picture.paletteAlpha, png.paletteAlpha);
  for (std::size_t i = 0; i < 256; ++i) {
    const png_color& entry = png.palette[png.samples[i]];
    const Bytes expected = {entry.red, entry.green, entry.blue, png.paletteAlpha[png.samples[i]]};
    ASSERT_EQ(Bytes(&picture.rgba[4 * i], &picture.rgba[4 * i + 4]), expected) << i;
  }
}

// Entries past the tRNS entries are opaque; an index past the PLTE entries
// (only a warning for libpng) is kept, and reads as opaque black.
TEST(PngReaderTest, ShortTransparencyAndIndicesPastThePalette) {
  PngToWrite png = testing::pngPicture(5, 1, PNG_COLOR_TYPE_PALETTE, 4);
  png.palette = {kPalette.begin(), kPalette.begin() + 3};
  png.paletteAlpha = {0, 128};
  png.samples = {0, 1, 2, 3, 15};
  const PngPicture picture = readWell(writePng(png));
  EXPECT_EQ(picture.indices, (Bytes{0, 1, 2, 3, 15}));
  EXPECT_EQ(picture.palette.size(), 3u);
  EXPECT_EQ(picture.paletteAlpha, (Bytes{0, 128}));
  EXPECT_EQ(picture.rgba,
            (Bytes{1, 2, 3, 0, 250, 128, 0, 128, 0, 255, 9, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

// Gamma and colour-profile chunks are the file's business, not the values':
// with a gamma of 1.0 a converting reader would brighten every middle level.
TEST(PngReaderTest, GammaAndColourProfilesChangeNothing) {
  const std::string iccp =
      pngChunk("iCCP", std::string("profile\0\0", 9) + testing::zlibStream(std::string(300, 'p')));
  PngToWrite png = testing::pngPicture(4, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16);
  png.samples = {0, 0x0081, 0x4000, 0x8101, 0xC0C0, 0xFFFE, 0xFFFF, 0x7FFF,
                 1, 2,      3,      4,      0x8000, 0x8000, 0x8000, 0x8000};
  const Bytes expected = {0, 1, 64, 129, 192, 255, 255, 127, 0, 0, 0, 0, 128, 128, 128, 128};
  for (int chunk = 0; chunk < 3; ++chunk) {
    png.linearGamma = chunk == 0;
    png.srgb = chunk == 1;
    png.afterHeader = chunk == 2 ? iccp : "";
    EXPECT_EQ(readWell(writePng(png)).rgba, expected) << "chunk " << chunk;
  }
}

// Where the first chunk of `type` starts.
std::size_t chunkAt(const std::string& png, const std::string& type) { return png.find(type) - 4; }

// The signature, then the given chunks, then IEND.
std::string built(const std::string& chunks) {
  return testing::pngSignature() + chunks + pngChunk("IEND", "");
}

std::string header(std::uint32_t width, std::uint32_t height, int depth = 8,
                   int colourType = PNG_COLOR_TYPE_GRAY, int interlace = PNG_INTERLACE_NONE) {
  return pngChunk("IHDR", testing::ihdrData(width, height, depth, colourType, interlace));
}

struct DamageCase {
  const char* name;
  std::string bytes;
  Status::Code code;
  std::string detail;  // exactly, or empty for libpng's message
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.name; }

// `count` 8-bit samples of noise, which deflate cannot shrink.
Samples noiseSamples(std::size_t count) {
  std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same noise every run
  Samples samples(count);
  for (std::uint16_t& sample : samples) sample = static_cast<std::uint16_t>(random() >> 24);
  return samples;
}

// 64 × 64 RGB pixels of noise: a dozen kilobytes of image data.
PngToWrite noise() {
  PngToWrite png = testing::pngPicture(64, 64, PNG_COLOR_TYPE_RGB);
  png.samples = noiseSamples(std::size_t{64} * 64 * 3);
  return png;
}

std::vector<DamageCase> damageCases() {
  const std::string whole = writePng(noise());
  const std::size_t idat = chunkAt(whole, "IDAT");
  const auto cut = [&](std::size_t length) { return whole.substr(0, length); };
  const auto flip = [&](std::size_t at) {
    std::string bytes = whole;
    bytes[at] ^= 1;
    return bytes;
  };
  const std::string grey = pngChunk("IDAT", testing::zlibStream(std::string(2, '\0')));
  const Status::Code damaged = Status::Code::Damaged;
  return {
      {"empty", "", damaged, "it is not a PNG picture"},
      {"gif", std::string("GIF89a\x01\x00\x01\x00", 10), damaged, "it is not a PNG picture"},
      {"signature_only", cut(8), damaged, "it ends before its image data"},
      {"mid_header", cut(20), damaged, "it ends before its image data"},
      {"after_header", cut(33), damaged, "it ends before its image data"},
      {"mid_image_data", cut(idat + 8 + 100), damaged, "it ends before its last row"},
      {"before_iend", cut(whole.size() - 12), damaged, "it ends before its IEND chunk"},
      {"last_byte_missing", cut(whole.size() - 1), damaged, "it ends before its IEND chunk"},
      {"header_crc", flip(29), damaged, "IHDR: CRC error"},
      {"image_data_crc", flip(whole.size() - 13), damaged, "IDAT: CRC error"},
      {"width_zero", built(header(0, 5) + grey), damaged, ""},
      {"width_past_31_bits", built(header(0x80000000, 1) + grey), damaged, ""},
      {"no_image_data", built(header(1, 1)), damaged, ""},
      {"too_little_image_data", built(header(2, 2) + grey), damaged, ""},
      {"palette_without_plte", built(header(1, 1, 8, PNG_COLOR_TYPE_PALETTE) + grey), damaged, ""},
      // Refused at once, though nothing follows the header.
      {"huge_claim", testing::pngSignature() + header(0x7FFFFFFF, 0x7FFFFFFF),
       Status::Code::TooLarge,
       "it claims 2147483647 x 2147483647 pixels, more than 1048576 on a side or 536870912 in "
       "all"},
  };
}

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, IsRefusedWithAReason) {
  const DamageCase& c = GetParam();
  PngPicture picture;
  picture.width = 7;
  const Status status = read(c.bytes, picture);
  EXPECT_EQ(status.code(), c.code);
  if (c.detail.empty()) {
    EXPECT_FALSE(status.detail().empty());
  } else {
    EXPECT_EQ(status.detail(), c.detail);
  }
  EXPECT_EQ(picture.width, 7u);
  EXPECT_TRUE(picture.rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamageTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A zlib stream that inflates to `gibibytes` GiB of zero bytes, one
// compressed MiB repeated, so that it is quick to make.
std::string zerosStream(int gibibytes) {
  std::string mebibyte(std::size_t{1} << 20, '\0');
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  // A full flush ends a piece that leans on nothing before it.
  const auto nextPiece = [&] {
    std::string piece(std::size_t{1} << 12, '\0');
    z.next_in = reinterpret_cast<Bytef*>(mebibyte.data());
    z.avail_in = static_cast<uInt>(mebibyte.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(piece.size() - z.avail_out);
    return piece;
  };
  std::string stream = nextPiece();  // with the zlib header
  const std::string piece = nextPiece();
  deflateEnd(&z);
  for (int i = 1; i < gibibytes << 10; ++i) stream += piece;
  return stream;
}

// 16 rows of 16 black grey pixels, each after its filter byte.
const std::string kBlackRows(std::size_t{16} * 17, '\0');

Bytes opaqueBlack(std::size_t pixels) {
  Bytes rgba;
  for (std::size_t i = 0; i < pixels; ++i) rgba.insert(rgba.end(), {0, 0, 0, 255});
  return rgba;
}

// libpng inflates and throws away all the zlib stream holds past the last
// row before it returns that row: a little is no fault, but rather than
// inflate gigabytes the reader refuses the picture.
TEST(PngReaderTest, ImageDataFarPastTheLastRowIsRefused) {
  std::string extra = kBlackRows;
  for (const std::uint16_t sample : noiseSamples(4096)) extra += static_cast<char>(sample);
  const PngPicture picture =
      readWell(built(header(16, 16) + pngChunk("IDAT", testing::zlibStream(extra))));
  EXPECT_EQ(picture.rgba, opaqueBlack(std::size_t{16} * 16));

  // Zero bytes are black rows, however they are laid out; interlaced, a
  // 3 × 3 picture leaves some passes empty.
  const std::string bomb = pngChunk("IDAT", zerosStream(4));
  ASSERT_LT(bomb.size(), std::size_t{8} << 20);
  for (const int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
    PngPicture refused;
    const Status status = read(built(header(3, 3, 8, 0, interlace) + bomb), refused);
    EXPECT_EQ(status.code(), Status::Code::Damaged) << interlace;
    EXPECT_EQ(status.detail(), "its image data goes on far past its last row");
  }
}

// Rows whose own data is longer than what may follow the last row read
// whole, interlaced or not: the data past the last row is counted from
// where the last row ends.
TEST(PngReaderTest, WideRowsReadWhole) {
  PngToWrite png = testing::pngPicture(24001, 3, PNG_COLOR_TYPE_RGB);
  png.samples = noiseSamples(std::size_t{24001} * 3 * 3);
  for (const bool interlaced : {false, true}) {
    png.interlaced = interlaced;
    const PngPicture picture = readWell(writePng(png));
    ASSERT_EQ(picture.rgba.size(), 24001u * 3 * 4);
    EXPECT_EQ(picture.rgba[picture.rgba.size() - 2], png.samples.back()) << interlaced;
  }
}

// Ancillary chunks are skipped unread, so one that would inflate to
// gigabytes costs no more than its own bytes.
TEST(PngReaderTest, ChunksThatWouldInflateToGigabytesAreSkipped) {
  const std::string bomb = zerosStream(4);
  const std::string rows = pngChunk("IDAT", testing::zlibStream(kBlackRows));
  const std::string text = pngChunk("zTXt", std::string("Comment\0\0", 9) + bomb);
  const std::string profile = pngChunk("iCCP", std::string("profile\0\0", 9) + bomb);
  for (const std::string& chunks : {rows + text, profile + rows}) {
    EXPECT_EQ(readWell(built(header(16, 16) + chunks)).rgba, opaqueBlack(std::size_t{16} * 16));
  }
}

// A damaged chunk the reader has no use for is only a warning.
TEST(PngReaderTest, ABadCrcInAnAncillaryChunkIsOnlyAWarning) {
  PngToWrite png = noise();
  png.afterHeader = pngChunk("tEXt", std::string("Title\0sprites", 13));
  png.afterHeader[png.afterHeader.size() - 1] ^= 1;
  EXPECT_EQ(readWell(writePng(png)).rgba.size(), 64u * 64 * 4);
}

TEST(PngReaderTest, PicturesBeyondTheLimitsAreRefusedBeforeTheirRowsAreRead) {
  const PngLimits limits{.maxSide = 16, .maxPixels = 64};
  const struct {
    std::uint32_t width, height;
    bool fits;
  } cases[] = {{16, 4, true},  {4, 16, true}, {8, 8, true},  {17, 1, false},
               {1, 17, false}, {8, 9, false}, {16, 5, false}};
  for (const auto& c : cases) {
    PngToWrite png = testing::pngPicture(c.width, c.height, PNG_COLOR_TYPE_GRAY);
    png.samples.resize(std::size_t{c.width} * c.height);
    PngPicture picture;
    const Status status = read(writePng(png), picture, limits);
    EXPECT_EQ(status.code(), c.fits ? Status::Code::Ok : Status::Code::TooLarge)
        << c.width << " x " << c.height;
    EXPECT_EQ(picture.rgba.size(), c.fits ? 4u * c.width * c.height : 0u);
  }
  PngPicture picture;
  EXPECT_EQ(read(built(header(17, 1)), picture, limits).detail(),
            "it claims 17 x 1 pixels, more than 16 on a side or 64 in all");
}

// A chunk before IHDR, which libpng would pass over, cannot hide the size
// from the check: such a file is no PNG picture at all.
TEST(PngReaderTest, IhdrMustComeFirst) {
  const PngLimits limits{.maxSide = 1 << 20, .maxPixels = 64};
  const std::string rows = pngChunk("IDAT", testing::zlibStream(std::string(2, '\0')));
  PngPicture picture;
  const Status status =
      read(built(pngChunk("tEXt", std::string("a\0b", 3)) + header(1 << 20, 1 << 20) + rows),
           picture, limits);
  EXPECT_EQ(status.code(), Status::Code::Damaged);
  EXPECT_EQ(status.detail(), "its first chunk is not IHDR");
  EXPECT_TRUE(picture.rgba.empty());
}

// Memory that cannot be had is a status with the numbers, not an abort.
TEST(PngReaderTest, PixelsThatDoNotFitInMemoryAreNoMemory) {
  if (ZENDREL_SANITIZED) {
    GTEST_SKIP() << "the sanitizers end the program on an allocation that fails";
  }
  // Nearly 2^51 pixels: 8 PiB of RGBA, more than any address space.
  const PngLimits limits{.maxSide = 0x7FFFFFFF, .maxPixels = std::uint64_t{1} << 60};
  PngPicture picture;
  const std::string rows = pngChunk("IDAT", testing::zlibStream(kBlackRows));
  const Status status = read(built(header(0x7FFFFFFF, 1 << 20) + rows), picture, limits);
  EXPECT_EQ(status.code(), Status::Code::NoMemory);
  EXPECT_EQ(status.detail(),
            "its 2251799812636672 pixels need 9007199250546688 bytes of memory, more than could "
            "be had");
}

TEST(PngReaderTest, ReadsFilesAndSaysWhenTheyCannotBeOpened) {
  const testing::TempDir dir;
  testing::writeFile(dir / "sprite.png", writePng(noise()));
  PngPicture picture;
  ASSERT_TRUE(readPngFile(dir / "sprite.png", picture).isOk());
  EXPECT_EQ(picture.rgba, readWell(writePng(noise())).rgba);
  for (const auto& [path, detail] : {std::pair{dir / "missing.png", "No such file or directory"},
                                     std::pair{dir.path(), "it is not a regular file"}}) {
    const Status status = readPngFile(path, picture);
    EXPECT_EQ(status.code(), Status::Code::IoError) << path;
    EXPECT_EQ(status.detail(), detail);
  }
  testing::writeFile(dir / "cut.png", writePng(noise()).substr(0, 100));
  EXPECT_EQ(readPngFile(dir / "cut.png", picture).detail(), "it ends before its last row");
  // Refused by its size alone; the file has no blocks to read.
  testing::writeFile(dir / "huge.png", "");
  std::filesystem::resize_file(dir / "huge.png", (std::uint64_t{1} << 31) + 1);
  const Status status = readPngFile(dir / "huge.png", picture);
  EXPECT_EQ(status.code(), Status::Code::TooLarge);
  EXPECT_EQ(status.detail(), "it is 2147483649 bytes long, more than the 2147483648 allowed");
}

// Bands of any height give the rows of the whole picture; the header tells
// the size and kind before any row is read.
TEST(PngReaderTest, FilesReadInBandsAsWhole) {
  const testing::TempDir dir;
  PngToWrite png = testing::pngPicture(64, 64, PNG_COLOR_TYPE_RGB);
  png.samples = noiseSamples(std::size_t{64} * 64 * 3);
  png.afterHeader = pngChunk("tEXt", std::string("Title\0noise", 11));
  testing::writeFile(dir / "noise.png", writePng(png));
  const Bytes whole = readWell(writePng(png)).rgba;
  for (const std::uint32_t band : {1u, 5u, 64u}) {
    PngFileReader reader;
    ASSERT_TRUE(reader.open(dir / "noise.png").isOk());
    EXPECT_EQ(reader.header().width, 64u);
    EXPECT_EQ(reader.header().height, 64u);
    EXPECT_FALSE(reader.header().indexed || reader.header().interlaced);
    Bytes rgba(whole.size());
    for (std::uint32_t first = 0; first < 64; first += band) {
      const std::size_t bytes = std::size_t{4} * 64 * std::min(band, 64 - first);
      ASSERT_TRUE(
          reader.readRows(std::span(rgba).subspan(std::size_t{4} * 64 * first, bytes)).isOk());
    }
    EXPECT_TRUE(reader.finish().isOk());
    EXPECT_EQ(rgba, whole) << "bands of " << band;
  }
}

// Damage shows where it is met: in the rows, or after them; a file cut short
// after it was opened could not be read whole. Once failed, the reader keeps
// its first error.
TEST(PngReaderTest, FilesReadInBandsSayWhatFailed) {
  const testing::TempDir dir;
  // Some 1.2 MB, more than the reader's stream holds read ahead (1 MiB).
  constexpr std::uint32_t kSide = 640;
  PngToWrite png = testing::pngPicture(kSide, kSide, PNG_COLOR_TYPE_RGB);
  png.samples = noiseSamples(std::size_t{kSide} * kSide * 3);
  const std::string whole = writePng(png);
  const struct {
    const char* name;
    std::string bytes;
    std::size_t shortenTo;  // after opening, or 0
    std::string inRows;
    std::string atEnd;
  } cases[] = {
      {"rows cut", whole.substr(0, chunkAt(whole, "IDAT") + 8 + 100), 0,
       "it ends before its last row", "it ends before its last row"},
      {"iend cut", whole.substr(0, whole.size() - 12), 0, "", "it ends before its IEND chunk"},
      {"file shrinks", whole, chunkAt(whole, "IDAT") + 8 + 100, "it could not be read whole",
       "it could not be read whole"},
  };
  for (const auto& c : cases) {
    testing::writeFile(dir / "picture.png", c.bytes);
    PngFileReader reader;
    ASSERT_TRUE(reader.open(dir / "picture.png").isOk()) << c.name;
    if (c.shortenTo > 0) std::filesystem::resize_file(dir / "picture.png", c.shortenTo);
    Bytes rgba(std::size_t{4} * kSide * kSide);
    const Status rows = reader.readRows(rgba);
    EXPECT_EQ(rows.detail(), c.inRows) << c.name;
    EXPECT_EQ(reader.finish().detail(), c.atEnd) << c.name;
  }
  PngFileReader reader;
  EXPECT_EQ(reader.open(dir / "missing.png").code(), Status::Code::IoError);
}

}  // namespace
}  // namespace zendrel
