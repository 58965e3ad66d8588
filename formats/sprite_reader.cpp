// Reading and checking a sprite file's header table and images.
#include "formats/sprite_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "formats/little_endian.h"

namespace zendrel {
namespace {

constexpr std::uint64_t kCountSize = 2;

std::string byteCount(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// "<what> needs bytes A to B, but the file is S bytes long".
std::string needsBytes(const std::string& what, std::uint64_t first, std::uint64_t count,
                       std::uint64_t fileSize) {
  return what + " needs bytes " + std::to_string(first) + " to " +
         std::to_string(first + count - 1) + ", but the file is " + byteCount(fileSize) + " long";
}

// The stream's size in bytes, with the read position left at 0; -1 when the
// stream cannot seek.
std::int64_t streamSize(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0);
  return size;
}

// Reads `count` bytes at the current position; false when fewer arrive.
bool readExactly(std::istream& in, std::uint8_t* into, std::uint64_t count) {
  in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  return static_cast<std::uint64_t>(in.gcount()) == count;
}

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
  std::vector<std::uint8_t> table(tableSize);
  if (!readExactly(sprite, table.data(), tableSize)) {
    return Status::damaged("its header table could not be read");
  }
  std::vector<ImageHeader> read(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint8_t* entry = table.data() + kHeaderEntrySize * k;
    read[k] = {loadLe32(entry), loadLe16(entry + 4), loadLe16(entry + 6)};
    std::string missing = describeMissingBytes(k, read[k], fileSize);
    if (!missing.empty()) return Status::damaged(std::move(missing));
  }
  headers.insert(headers.end(), read.begin(), read.end());
  return Status::ok();
}

Status readImage(std::istream& sprite, std::uint64_t& position, std::size_t number,
                 const ImageHeader& header, PixelFormat format, std::vector<PixelValue>& pixels) {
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
  std::array<PixelValue, 4096> block;
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t take = std::min<std::uint64_t>(block.size(), n - done);
    for (std::size_t i = 0; i < take; ++i) block[i] = palette[indices[done + i]];
    pixels.insert(pixels.end(), block.begin(), block.begin() + take);
    done += take;
  }
  return Status::ok();
}

}  // namespace zendrel
