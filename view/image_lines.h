// Reading runs of an image's pixels from a sprite file or an image file as
// 8-bit red, green and blue.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colour/rgb.h"
#include "formats/table_reader.h"
#include "io/status.h"
#include "view/file_report.h"

namespace zendrel {

class ImageLines {
 public:
  // Reads through `reader`, of a file of the kind `kind`. Sprite files'
  // palette indices go through the palette of `drawAs`; image files' 16-bit
  // values are read as `drawAs`, whatever their format flag says.
  ImageLines(TableReader& reader, FileKind kind, PixelFormat drawAs);

  // Reads `count` pixels of image `number`, described by `header`, from its
  // pixel `first` on, into `into`. Damaged when the file yields fewer.
  Status read(std::size_t number, const ImageHeader& header, std::uint64_t first, std::size_t count,
              Rgb* into);

 private:
  TableReader& reader_;
  FileKind kind_;
  PixelFormat drawAs_;
  std::array<Rgb, 256> palette_;  // sprite files: every index's colour
  std::vector<std::uint8_t> raw_;
};

}  // namespace zendrel
