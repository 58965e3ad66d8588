// What a sprite file or an image file holds, image by image, as far as its
// bytes go, and what is wrong with it: filled by inspectSpriteFile and
// inspectImageFile, read by zendrel-view.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "formats/image_header.h"
#include "io/status.h"

namespace zendrel {

enum class FileKind { Sprite, Image };

// One entry of a header table and how much of its image the file holds.
struct ImageReport {
  ImageHeader header;               // as stored
  std::uint64_t soundOffset = 0;    // where a sound file has the image's first byte
  std::uint64_t presentPixels = 0;  // how many of its pixels, from the first on, the file holds

  bool offsetIsSound() const { return header.offset == soundOffset; }
  bool isComplete() const { return presentPixels == header.pixelCount(); }
  bool isSound() const { return offsetIsSound() && isComplete(); }
};

struct FileReport {
  FileKind kind = FileKind::Sprite;
  std::uint64_t fileSize = 0;
  std::optional<std::uint32_t> formatFlag;  // image files long enough to hold it
  std::optional<std::uint16_t> imageCount;  // absent when the file is too short to hold it
  std::vector<ImageReport> images;          // the entries that lie wholly inside the file
  std::vector<std::string> problems;        // what is wrong with the file as a whole

  // Bytes a pixel takes: 1 palette index in a sprite file, 2 in an image file.
  std::uint64_t pixelSize() const { return kind == FileKind::Sprite ? 1 : 2; }
  std::size_t damagedImages() const;
  bool isSound() const { return problems.empty() && damagedImages() == 0; }
};

// The report of the image `header` describes, for a file of `report`'s kind
// and size whose sound layout puts it at `soundOffset`.
ImageReport reportImage(const FileReport& report, const ImageHeader& header,
                        std::uint64_t soundOffset);

// Empty for a sound image; otherwise what is wrong with it, for instance
// "offset should be 38; needs bytes 40 to 47, 2 past the end of the file".
std::string describeImageProblems(const FileReport& report, const ImageReport& image);

// Reads the `count` header table entries that begin at byte `start`, where
// the stream stands, as many as lie wholly inside the file of
// `report.fileSize` bytes, and appends them to `headers`; records a problem
// in `report` when the table is cut short. IoError when the file yields less
// than its size promised.
Status readTableEntries(std::istream& in, std::uint64_t start, std::uint16_t count,
                        FileReport& report, std::vector<ImageHeader>& headers);

}  // namespace zendrel
