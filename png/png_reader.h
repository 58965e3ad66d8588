// Reading a PNG picture into 8-bit RGBA pixels, every value as the file stores
// it, and for a palette picture its indices and palette as well, so that the
// packer can keep them.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "colour/rgb.h"
#include "io/file_system.h"

namespace zendrel {

// A PNG picture read into memory.
struct PngPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // width × height pixels, row after row, 4 bytes each: red, green, blue and
  // alpha (255 where the file has no alpha and no tRNS chunk).
  std::vector<std::uint8_t> rgba;
  // A palette picture's index of every pixel, width × height bytes row after
  // row (1, 2 and 4-bit indices unpacked to one byte each); its PLTE entries;
  // and its tRNS alphas as stored, which may be fewer than the entries (the
  // others are opaque). All three are empty for any other picture.
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;
};

// The largest picture readPng takes: at most `maxSide` pixels wide and tall,
// and at most `maxPixels` pixels in all (at most 2^60).
struct PngLimits {
  std::uint32_t maxSide = std::uint32_t{1} << 20;
  std::uint64_t maxPixels = std::uint64_t{1} << 29;  // 2 GiB of RGBA
};

// Reads the PNG picture that `in` holds, from its start to its end, into
// `picture`: every colour type and bit depth, interlaced or not. Gamma and colour-profile chunks
// change nothing; a 16-bit value v becomes (v × 255 + 32767) / 65535; a palette index past the PLTE
// entries is opaque black. Returns Damaged with a short detail (libpng's own message where libpng
// found the fault) for anything that is not a whole, sound PNG picture, and for image data that
// runs on more than 64 KiB past the last row; TooLarge when the IHDR chunk claims a picture beyond
// `limits`, before anything else is read; NoMemory when its pixels do not fit
// in memory; IoError when `in` cannot be read whole; TooLarge when it is
// longer than 2^31 bytes. libpng's warnings are no failure. On any failure
// `picture` is left as it was.
Status readPng(std::istream& in, PngPicture& picture, const PngLimits& limits = {});

// Reads the PNG file at `path` as readPng does, a block at a time. IoError
// also when it cannot be opened (missing, unreadable, not a regular file).
Status readPngFile(const std::string& path, PngPicture& picture, const PngLimits& limits = {},
                   FileSystem& fileSystem = FileSystem::machine());

// What the header of a PNG picture says of it.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool indexed = false;     // a palette picture
  bool interlaced = false;  // its rows come in seven passes
  bool animated = false;    // it has frames after the first, which no reader here takes
};

// Reads what the PNG file at `path` says of itself before its image data,
// into `header`: the IHDR chunk, and whether an acTL chunk makes it animated.
// Reads the signature, the IHDR chunk and the heads of the chunks after it,
// a few dozen at most, and no image data: a picture can be refused for its
// size before anything of it is decoded. Damaged when it is no PNG picture
// or its IHDR chunk is not sound; TooLarge beyond `limits`; IoError when it
// cannot be opened or read.
Status readPngHeader(const std::string& path, PngHeader& header, const PngLimits& limits = {},
                     FileSystem& fileSystem = FileSystem::machine());

namespace detail {
class PngDecoder;
}  // namespace detail

// A PNG file read either whole, as readPngFile reads it, or a band of rows at
// a time, so that its first rows can be used before the last are read.
class PngFileReader {
 public:
  PngFileReader();
  ~PngFileReader();
  PngFileReader(const PngFileReader&) = delete;
  PngFileReader& operator=(const PngFileReader&) = delete;

  // Opens the PNG file at `path`, or takes the picture `in` holds from its
  // start, and reads it up to its image data; then its header can be asked.
  // Errors as readPngFile gives them. `in` must outlive the reader.
  Status open(const std::string& path, const PngLimits& limits = {},
              FileSystem& fileSystem = FileSystem::machine());
  Status open(std::istream& in, const PngLimits& limits = {});
  const PngHeader& header() const { return header_; }

  // Reads the rest of the picture into `picture`, as readPngFile does.
  Status readPicture(PngPicture& picture);

  // Reads the next rgba.size() / (4 × width) rows of a picture neither
  // indexed nor interlaced into `rgba`, 4 bytes a pixel as PngPicture holds
  // them. After the last row, finish() reads the rest of the file. Errors as
  // readPng gives them; after one, nothing more can be read.
  Status readRows(std::span<std::uint8_t> rgba);
  Status finish();

 private:
  static constexpr std::uint64_t kMostBufferBytes = std::uint64_t{1} << 20;
  std::unique_ptr<char[]> buffer_;  // file_'s, so declared before it
  std::ifstream file_;
  std::unique_ptr<detail::PngDecoder> decoder_;
  PngHeader header_;
  bool rowsStarted_ = false;
  Status failure_;  // the first error of readRows or finish
};

}  // namespace zendrel
