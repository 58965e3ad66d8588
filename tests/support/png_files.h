// Writes PNG pictures to memory with libpng's own writer, in any colour type,
// bit depth and interlacing and with chosen chunks, and builds chunks byte by
// byte, for the PNG reader's tests and the fuzzers' seeds. A picture libpng
// refuses to write ends the program.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zendrel::testing {

struct PngToWrite {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // width × height pixels, row after row, each pixel's samples in the file's
  // order (an index; grey; grey and alpha; red, green and blue; or those and alpha).
  std::vector<std::uint16_t> samples;
  std::vector<png_color> palette;           // PLTE
  std::vector<std::uint8_t> paletteAlpha;   // tRNS of a palette picture
  std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
  bool linearGamma = false;                 // a gAMA chunk of 1.0
  bool srgb = false;                        // sRGB, with the gAMA and cHRM that go with it
  std::string afterHeader;                  // whole chunks to put right after IHDR
};

// A `width` × `height` picture of `colourType` and `bitDepth`, its samples
// and chunks still to be set.
inline PngToWrite pngPicture(std::uint32_t width, std::uint32_t height, int colourType,
                             int bitDepth = 8) {
  PngToWrite picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = colourType;
  picture.bitDepth = bitDepth;
  return picture;
}

// How many samples a pixel of `colourType` has.
inline int samplesPerPixel(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

// The PNG signature.
inline std::string pngSignature() { return {"\x89PNG\r\n\x1A\n", 8}; }

inline void appendBe32(std::string& bytes, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
}

// A whole chunk: length, type, `data` and the CRC of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  appendBe32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  appendBe32(chunk, static_cast<std::uint32_t>(crc32(0, typeAndData, chunk.size() - 4)));
  return chunk;
}

// An IHDR chunk's data, as stored, whatever the values.
inline std::string ihdrData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                            int interlace = 0) {
  std::string data;
  appendBe32(data, width);
  appendBe32(data, height);
  return data + static_cast<char>(bitDepth) + static_cast<char>(colourType) + '\0' + '\0' +
         static_cast<char>(interlace);
}

// `bytes` compressed into one zlib stream.
inline std::string zlibStream(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string stream(size, '\0');
  compress(reinterpret_cast<Bytef*>(stream.data()), &size,
           reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  stream.resize(size);
  return stream;
}

namespace detail {

// The rows' bytes: a byte a sample for depths up to 8 (libpng packs those
// below 8), two big-endian bytes for 16.
inline std::vector<png_byte> rowBytes(const PngToWrite& picture) {
  std::vector<png_byte> bytes;
  for (std::uint16_t sample : picture.samples) {
    if (picture.bitDepth == 16) bytes.push_back(static_cast<png_byte>(sample >> 8));
    bytes.push_back(static_cast<png_byte>(sample & 0xFF));
  }
  return bytes;
}

inline void setChunks(png_structp png, png_infop info, const PngToWrite& picture) {
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  if (!picture.paletteAlpha.empty()) {
    png_set_tRNS(png, info, picture.paletteAlpha.data(),
                 static_cast<int>(picture.paletteAlpha.size()), nullptr);
  }
  if (picture.transparent) png_set_tRNS(png, info, nullptr, 0, &*picture.transparent);
  if (picture.linearGamma) png_set_gAMA_fixed(png, info, PNG_GAMMA_LINEAR);
  if (picture.srgb) png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
}

inline void append(png_structp png, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

inline void flush(png_structp /*png*/) {}

}  // namespace detail

// `picture` as a PNG file.
inline std::string writePng(const PngToWrite& picture) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, detail::append, detail::flush);
  png_set_check_for_invalid_index(png, 0);  // indices past the palette are written as they are
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  detail::setChunks(png, info, picture);
  png_write_info(png, info);
  if (picture.bitDepth < 8) png_set_packing(png);
  std::vector<png_byte> bytes = detail::rowBytes(picture);
  const std::size_t stride = bytes.size() / picture.height;
  std::vector<png_bytep> rows;
  for (std::size_t y = 0; y < picture.height; ++y) rows.push_back(bytes.data() + y * stride);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out.insert(8 + 25, picture.afterHeader);  // after the signature and IHDR
}

}  // namespace zendrel::testing
