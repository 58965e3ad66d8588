// Reading and checking a sprite file's header table and images.
#include "formats/sprite_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "formats/file_bytes.h"
#include "formats/header_table.h"
#include "formats/little_endian.h"

namespace zendrel {
namespace {

constexpr std::uint64_t kCountSize = 2;

}  // namespace

std::string describeMissingBytes(std::size_t number, const ImageHeader& header,
                                 std::uint64_t fileSize) {
  const std::uint64_t n = header.pixelCount();
  if (n == 0 || header.offset + n <= fileSize) return "";
  return needsBytes("image " + std::to_string(number), header.offset, n, fileSize);
}

Status readHeaderTable(std::istream& sprite, std::vector<ImageHeader>& headers) {
  const std::int64_t size = streamSize(sprite);
  if (size < 0) return Status::damaged("its size cannot be told");
  const auto fileSize = static_cast<std::uint64_t>(size);
  if (fileSize < kCountSize) {
    return Status::damaged(needsBytes("the image count", 0, kCountSize, fileSize));
  }
  std::uint8_t countBytes[kCountSize];
  if (!readExactly(sprite, countBytes, kCountSize)) {
    return Status::damaged("its image count could not be read");
  }
  const std::uint16_t count = loadLe16(countBytes);
  const std::uint64_t tableSize = kHeaderEntrySize * count;
  if (kCountSize + tableSize > fileSize) {
    return Status::damaged(needsBytes("the header table of " + std::to_string(count) + " entries",
                                      0, kCountSize + tableSize, fileSize));
  }
  std::vector<ImageHeader> read;
  if (!readHeaderEntries(sprite, count, read)) {
    return Status::damaged("its header table could not be read");
  }
  for (std::size_t k = 0; k < count; ++k) {
    std::string missing = describeMissingBytes(k, read[k], fileSize);
    if (!missing.empty()) return Status::damaged(std::move(missing));
  }
  headers.insert(headers.end(), read.begin(), read.end());
  return Status::ok();
}

Status readImage(std::istream& sprite, std::uint64_t& position, std::size_t number,
                 const ImageHeader& header, PixelFormat format, PixelList& pixels) {
  const std::uint64_t n = header.pixelCount();
  if (n == 0) return Status::ok();
  // A seek empties the stream's buffer, and even asking a file stream where
  // it stands costs a system call; images that follow one another need
  // neither.
  if (position != header.offset) sprite.seekg(header.offset);
  const auto indices = std::make_unique_for_overwrite<std::uint8_t[]>(n);
  if (!readExactly(sprite, indices.get(), n)) {
    position = kUnknownPosition;
    return Status::damaged("image " + std::to_string(number) + ": only " +
                           byteCount(static_cast<std::uint64_t>(sprite.gcount())) + " of its " +
                           std::to_string(n) +
                           " could be read; the file changed while it was read");
  }
  position = header.offset + n;
  // Converting a block at a time into a small buffer and appending that
  // writes the new part of the list once; resizing the list first would fill
  // it with zeros and then write it again.
  const Palette& palette = paletteOf(format);
  std::array<PixelList::value_type, 4096> block;
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t take = std::min<std::uint64_t>(block.size(), n - done);
    for (std::size_t i = 0; i < take; ++i) {
      block[i] = static_cast<PixelList::value_type>(palette[indices[done + i]]);
    }
    pixels.insert(pixels.end(), block.begin(), block.begin() + take);
    done += take;
  }
  return Status::ok();
}

Status inspectSpriteFile(std::istream& sprite, FileReport& report) {
  const std::int64_t size = streamSize(sprite);
  if (size < 0) return Status::ioError("its size cannot be told");
  report.kind = FileKind::Sprite;
  report.fileSize = static_cast<std::uint64_t>(size);
  std::uint8_t countBytes[kCountSize];
  if (report.fileSize < kCountSize) {
    report.problems.push_back(needsBytes("the image count", 0, kCountSize, report.fileSize));
    return Status::ok();
  }
  if (!readExactly(sprite, countBytes, kCountSize)) {
    return Status::ioError("it changed while it was read");
  }
  report.imageCount = loadLe16(countBytes);
  std::vector<ImageHeader> headers;
  Status status = readTableEntries(sprite, kCountSize, *report.imageCount, report, headers);
  report.images.reserve(headers.size());
  for (const ImageHeader& header : headers) {
    report.images.push_back(reportImage(report, header, header.offset));
  }
  return status;
}

}  // namespace zendrel
