// Writing an 8-bit RGB or palette PNG picture to a byte sink, one row at a
// time, so that a picture of any size needs memory for one row only; the
// sink gets the bytes in blocks of 64 KiB, not libpng's many small pieces.
#pragma once

#include <png.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "colour/rgb.h"
#include "io/byte_sink.h"
#include "io/output_file.h"
#include "png/png_guard.h"

namespace zendrel {

class PngWriter {
 public:
  // Writes to `out`, which must not throw; marks the picture with a text
  // chunk "Software" of `software`, when given, so that the program can tell
  // the pictures it wrote.
  explicit PngWriter(ByteSink& out, std::string_view software = {})
      : out_(out), software_(software) {}
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Writes the picture's header for `width` × `height` pixels (each 1 to
  // 2^31 - 1): an RGB picture, or, given a `palette` of 1 to 256 colours, a
  // palette picture of 8-bit indices. Then exactly `height` calls of
  // writeRow and one of finish. Each returns the first failure of `out`, or
  // IoError with libpng's message when libpng fails (NoMemory when start
  // cannot set libpng up); after a failure only the destructor may be called.
  Status start(std::uint32_t width, std::uint32_t height, std::span<const Rgb> palette = {});
  // Writes one row: `width` pixels of red, green and blue bytes, or of one
  // index byte each. IoError for a row past the last.
  Status writeRow(const std::uint8_t* row);
  // Writes the end of the picture.
  Status finish();

 private:
  template <typename Step>
  Status guarded(const Step& step);
  static void writeData(png_structp png, png_bytep data, std::size_t length);
  static void flushData(png_structp /*png*/) {}
  // Hands the bytes gathered so far to the sink.
  Status handOver();

  static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

  ByteSink& out_;
  std::string software_;
  Status written_;  // the first failure of out_
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t rows_ = 0;  // written so far
  std::vector<png_color> palette_;
  std::unique_ptr<std::uint8_t[]> block_;  // kBlockBytes, of which used_ are gathered
  std::size_t used_ = 0;
  PngGuard guard_;
};

// True when `existing` begins with the PNG signature.
bool isPngPicture(std::istream& existing);

// True when `existing` is a PNG picture marked as written by `software`: a
// text chunk "Software" of exactly that text before its image data. Reads
// the chunks before the image data, a few dozen at most, skipping their data.
bool isPngWrittenBy(std::istream& existing, std::string_view software);

// What a PNG picture may replace, for tools that write pictures of their own:
// a file that begins with the PNG signature.
OutputKind pngPictureKind();

}  // namespace zendrel
