// Fuzzes the checks made before any pixel is read: the header table and its damage check, and the
// image file's layout with its 4,294,967,295 offset limit. The input is a 5-byte little-endian file
// size followed by the file's first bytes, so that files of up to 1 TiB, images near the 4 GiB
// mark and image files too large to address are all reached without allocating them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "formats/image_writer.h"
#include "formats/sprite_reader.h"
#include "fuzz/checks.h"

namespace {

using zendrel::fuzzing::field;
using zendrel::fuzzing::require;

using zendrel::ImageHeader;
using zendrel::Status;

// A file of `size` bytes of which only the first `length`, `data`, can be read: the rest is gone,
// as if the file had been cut short after its size was taken.
class ClaimedSizeFile : public std::streambuf {
 public:
  ClaimedSizeFile(const std::uint8_t* data, std::size_t length, std::uint64_t size)
      : size_(static_cast<off_type>(size)) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + length);
  }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode /*which*/) override {
    const off_type base = dir == std::ios_base::beg   ? 0
                          : dir == std::ios_base::end ? size_
                                                      : gptr() - eback() + past_;
    return seekpos(base + off, std::ios_base::in);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode /*which*/) override {
    const off_type to = pos;
    if (to < 0 || to > size_) return pos_type(off_type(-1));
    const off_type readable = std::min<off_type>(to, egptr() - eback());
    setg(eback(), eback() + readable, egptr());
    past_ = to - readable;
    return pos;
  }

 private:
  off_type size_;
  off_type past_ = 0;  // how far the position lies past the readable bytes
};

// The first image of >= 1 pixel whose bytes reach past the end of the file, or `entries.size()`.
std::size_t firstDamaged(const std::vector<ImageHeader>& entries, std::uint64_t fileSize) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::uint64_t pixels = std::uint64_t{entries[k].width} * entries[k].height;
    const bool fits = pixels == 0 || entries[k].offset + pixels <= fileSize;
    require(zendrel::describeMissingBytes(k, entries[k], fileSize).empty() == fits);
    if (!fits) return k;
  }
  return entries.size();
}

// The damage report names the image, its first and last byte and the file's size.
void checkDamageDetail(const std::string& detail, std::size_t k, const ImageHeader& entry,
                       std::uint64_t fileSize) {
  require(detail == zendrel::describeMissingBytes(k, entry, fileSize));
  const std::uint64_t last = entry.offset + entry.pixelCount() - 1;
  require(detail.starts_with("image " + std::to_string(k) + " needs bytes " +
                             std::to_string(entry.offset) + " to " + std::to_string(last) + ","));
  require(detail.find(" is " + std::to_string(fileSize) + " byte") != std::string::npos);
}

// The image file's layout: relative offsets are 2 bytes per pixel of the images before, and no
// image may start past byte 4,294,967,295 of the file.
void checkPlan(const std::vector<ImageHeader>& entries) {
  std::vector<ImageHeader> planned;
  std::uint64_t pixelCount = 0;
  const Status status = zendrel::planImageHeaders(entries, planned, pixelCount);
  const std::uint64_t start = 6 + 8 * std::uint64_t{entries.size()};
  std::vector<ImageHeader> expected;
  std::uint64_t pixels = 0;
  for (const ImageHeader& entry : entries) {
    if (start + 2 * pixels > 0xFFFFFFFF) {
      require(status.code() == Status::Code::TooLarge);
      return;
    }
    expected.push_back({static_cast<std::uint32_t>(2 * pixels), entry.width, entry.height});
    pixels += std::uint64_t{entry.width} * entry.height;
  }
  require(status.isOk() && planned == expected && pixelCount == pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  if (inputSize < 5) return 0;
  const std::uint8_t* data = input + 5;
  const std::size_t length = inputSize - 5;
  const std::uint64_t fileSize = std::max<std::uint64_t>(field(input, 0, 5), length);
  ClaimedSizeFile file(data, length, fileSize);
  std::istream sprite(&file);
  const ImageHeader before = {1, 2, 3};  // the table is appended after what the list holds
  std::vector<ImageHeader> headers = {before};
  const Status status = zendrel::readHeaderTable(sprite, headers);

  const std::uint64_t count = length < 2 ? 0 : field(data, 0, 2);
  if (length < 2 || 2 + 8 * count > length) {
    require(status.code() == Status::Code::Damaged && headers.size() == 1);
    return 0;
  }
  std::vector<ImageHeader> entries;
  for (std::uint64_t k = 0; k < count; ++k) {
    entries.push_back({static_cast<std::uint32_t>(field(data, 2 + 8 * k, 4)),
                       static_cast<std::uint16_t>(field(data, 6 + 8 * k, 2)),
                       static_cast<std::uint16_t>(field(data, 8 + 8 * k, 2))});
  }
  const std::size_t damaged = firstDamaged(entries, fileSize);
  if (damaged < entries.size()) {
    require(status.code() == Status::Code::Damaged && headers.size() == 1);
    checkDamageDetail(status.detail(), damaged, entries[damaged], fileSize);
    return 0;
  }
  require(status.isOk() && headers.size() == 1 + count && headers[0] == before);
  require(std::equal(entries.begin(), entries.end(), headers.begin() + 1));
  checkPlan(entries);
  return 0;
}
