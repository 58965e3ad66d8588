// Reading a sprite file: its image count, its header table and each image's
// palette indices, checked against the file's size before any image is read.
#pragma once

#include <cstddef>
#include <istream>
#include <vector>

#include "base/status.h"
#include "formats/damage.h"
#include "formats/image_header.h"
#include "formats/sprite_format.h"
#include "formats/table_reader.h"
#include "io/output_file.h"

namespace zendrel {

class SpriteReader : public TableReader {
 public:
  // Reads from `file`, which must be able to seek.
  explicit SpriteReader(std::istream& file) : TableReader(file, kSpriteLayout) {}

  // Reads the image count and the header table, and reports to `reporter`,
  // in this order, a file too short for the count, a table that runs past
  // the end, and each image of at least one pixel whose index bytes run past
  // the end (an image without pixels may have any offset). IoError when the
  // file yields less than its size promised.
  Status readTable(DamageReporter& reporter) override;
};

// Reads the table of `sprite` and appends its entries to `headers`, in file
// order. Damaged, with nothing appended, at the first damage readTable
// reports: the whole file is checked before any image is read.
Status readHeaderTable(SpriteReader& sprite, std::vector<ImageHeader>& headers);

// True when `file` is a sound sprite file: its count, its table and the
// index bytes of every image lie inside it.
bool isSpriteFile(std::istream& file);

// True when `file` is a sound sprite file with pixels: one that surely was
// made as a sprite file. An image file, sound or not, reads as a sprite file
// of at most one image without pixels.
bool isSpriteFileWithPixels(std::istream& file);

// What zendrel-pack writes, for the output file's check of what it replaces:
// a sound sprite file that is not also a sound image file.
OutputKind spriteFileKind();

}  // namespace zendrel
