// What a sprite file or an image file holds, image by image, as far as its
// bytes go, and every piece of damage the file's reader found: what
// zendrel-view's table and contact sheet show.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "formats/image_header.h"
#include "formats/image_reader.h"
#include "formats/sprite_reader.h"

namespace zendrel {

enum class FileKind { Sprite, Image };

// One entry of a header table and how much of its image the file holds.
struct ImageReport {
  ImageHeader header;               // as stored
  std::uint64_t presentPixels = 0;  // how many of its pixels, from the first on, the file holds
  std::vector<std::string> problems;

  bool isSound() const { return problems.empty(); }
  // "ok", or the problems joined by "; ".
  std::string status() const;
};

struct FileReport {
  FileKind kind = FileKind::Sprite;
  std::uint64_t fileSize = 0;
  std::optional<std::uint32_t> formatFlag;  // image files long enough to hold it
  std::optional<std::uint16_t> imageCount;  // absent when the file is too short to hold it
  std::vector<ImageReport> images;          // the entries that lie wholly inside the file
  std::vector<std::string> problems;        // what is wrong with the file as a whole

  std::size_t damagedImages() const;
  bool isSound() const { return problems.empty() && damagedImages() == 0; }
};

// Read the table of a fresh reader and fill a fresh `report` with what the
// file holds and every piece of damage. Damage goes into the report, so a
// file cut anywhere is still ok; IoError when the file changed while it was
// read.
Status inspectSpriteFile(SpriteReader& reader, FileReport& report);
Status inspectImageFile(ImageReader& reader, FileReport& report);

// Makes `reader` the reader of `file` as a file of `kind` and inspects the
// file with it, as above.
Status inspectFile(std::istream& file, FileKind kind, std::unique_ptr<TableReader>& reader,
                   FileReport& report);

}  // namespace zendrel
