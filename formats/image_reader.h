// Reading an image file: its format flag, image count, header table and
// pixel values, checked against the layout every image file has.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>

#include "base/status.h"
#include "formats/damage.h"
#include "formats/image_format.h"
#include "formats/table_reader.h"
#include "io/output_file.h"

namespace zendrel {

class ImageReader : public TableReader {
 public:
  // Reads from `file`, which must be able to seek.
  explicit ImageReader(std::istream& file) : TableReader(file, kImageLayout) {}

  // Reads the format flag, the image count and the header table, and reports
  // to `reporter`, in this order: a file too short for flag and count, a
  // flag other than 1 or 0, a table that runs past the end, for each image an
  // offset other than 6 + 8 × N + 2 × the pixels of the images before it and
  // pixel values that run past the end, and, when the whole table is there,
  // a length other than 6 + 8 × N + 2 × P. IoError when the file yields less
  // than its size promised.
  Status readTable(DamageReporter& reporter) override;

  // The format flag as stored; absent when the file is too short to hold it.
  std::optional<std::uint32_t> formatFlag() const { return flag_; }

 private:
  void checkImages(DamageReporter& reporter);

  std::optional<std::uint32_t> flag_;
};

// True when `file` is an image file as far as replacing it goes: its format
// flag is 1 or 0 and it is exactly 6 + 8 × N + 2 × P bytes long.
bool isImageFile(std::istream& file);

// What zendrel writes, for the output file's check of what it replaces.
OutputKind imageFileKind();

}  // namespace zendrel
