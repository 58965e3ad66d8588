// Reading runs of an image's pixels from a sprite file or an image file as
// 8-bit red, green and blue, each image read ahead in large blocks.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "colour/rgb.h"
#include "formats/table_reader.h"
#include "view/display_reading.h"
#include "view/file_report.h"

namespace zendrel {

class ImageLines {
 public:
  // Reads through `reader`, of a file of the kind `kind`, the colours a
  // display that reads as `drawAs` shows: sprite files' palette indices
  // through the palette of its encoding, image files' 16-bit values as it
  // reads them, whatever their format flag says.
  ImageLines(TableReader& reader, FileKind kind, DisplayReading drawAs);

  // Reads `count` pixels of image `number`, described by `header`, from its
  // pixel `first` on, into `into`; the file must hold them. Each image is
  // read ahead from `first` in blocks of at least kBlockBytes, as far as the
  // file holds it, so that drawing images line by line costs one read per
  // block, whatever their shape. IoError when the file yields fewer.
  Status read(std::size_t number, const ImageHeader& header, std::uint64_t first, std::size_t count,
              Rgb* into);

  // Forgets every block read ahead, once the images they belong to are drawn.
  void forget() { blocks_.clear(); }

  static constexpr std::uint64_t kBlockBytes = std::uint64_t{64} * 1024;

 private:
  // Pixels `first` to `first + count` of one image, as the file holds them.
  struct Block {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    std::vector<std::uint8_t> bytes;
  };

  Status fill(Block& block, std::size_t number, const ImageHeader& header, std::uint64_t first,
              std::uint64_t count);

  TableReader& reader_;
  FileKind kind_;
  DisplayReading drawAs_;
  std::array<Rgb, 256> palette_;  // sprite files: every index's colour
  std::unordered_map<std::size_t, Block> blocks_;
};

}  // namespace zendrel
