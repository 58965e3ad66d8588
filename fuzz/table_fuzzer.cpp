// Fuzzes the checks made before any pixel is read: the header table and its damage checks, and the
// image file's layout with its 4,294,967,295 offset limit. The input is a 5-byte little-endian file
// size followed by the file's first bytes, so that files of up to 1 TiB, images near the 4 GiB
// mark and image files too large to address are all reached without allocating them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "formats/image_writer.h"
#include "formats/sprite_reader.h"
#include "fuzz/checks.h"
#include "tests/support/all_damage.h"
#include "tests/support/claimed_size_file.h"

namespace {

using zendrel::fuzzing::field;
using zendrel::fuzzing::require;

using zendrel::ImageHeader;
using zendrel::Status;

bool fits(const ImageHeader& entry, std::uint64_t fileSize) {
  return entry.pixelCount() == 0 || entry.offset + entry.pixelCount() <= fileSize;
}

// The damage report names the image, its first and last byte and the file's size.
std::string missingBytes(std::size_t k, const ImageHeader& entry, std::uint64_t fileSize) {
  return "image " + std::to_string(k) + " needs bytes " + std::to_string(entry.offset) + " to " +
         std::to_string(entry.offset + entry.pixelCount() - 1) + ", but the file is " +
         std::to_string(fileSize) + (fileSize == 1 ? " byte" : " bytes") + " long";
}

// Every image that does not fit is reported, in table order, and nothing else.
void checkAllDamage(const std::uint8_t* data, std::size_t length, std::uint64_t fileSize,
                    const std::vector<ImageHeader>& entries) {
  zendrel::testing::ClaimedSizeFile file(data, length, fileSize);
  std::istream in(&file);
  zendrel::SpriteReader reader(in);
  zendrel::testing::AllDamage damage;
  require(reader.readTable(damage).isOk());
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (!fits(entries[k], fileSize)) expected.push_back(missingBytes(k, entries[k], fileSize));
  }
  require(damage.lines == expected);
}

// The image file's layout: each image starts 2 bytes per pixel of the images before it after
// the table, and none may start past byte 4,294,967,295 of the file.
void checkPlan(const std::vector<ImageHeader>& entries) {
  std::vector<ImageHeader> planned;
  std::uint64_t pixelCount = 0;
  const Status status = zendrel::planImageHeaders(entries, planned, pixelCount);
  const std::uint64_t start = 6 + 8 * std::uint64_t{entries.size()};
  std::vector<ImageHeader> expected;
  std::uint64_t pixels = 0;
  for (const ImageHeader& entry : entries) {
    if (start + 2 * pixels > 0xFFFFFFFF) {
      require(status.code() == Status::Code::TooLarge && planned.empty());
      return;
    }
    expected.push_back({static_cast<std::uint32_t>(start + 2 * pixels), entry.width, entry.height});
    pixels += entry.pixelCount();
  }
  require(status.isOk() && planned == expected && pixelCount == pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  if (inputSize < 5) return 0;
  const std::uint8_t* data = input + 5;
  const std::size_t length = inputSize - 5;
  const std::uint64_t fileSize = std::max<std::uint64_t>(field(input, 0, 5), length);
  zendrel::testing::ClaimedSizeFile file(data, length, fileSize);
  std::istream sprite(&file);
  zendrel::SpriteReader reader(sprite);
  const ImageHeader before = {1, 2, 3};  // the table is appended after what the list holds
  std::vector<ImageHeader> headers = {before};
  const Status status = zendrel::readHeaderTable(reader, headers);

  // A count or table past the file's size is damage; one inside its size but
  // past the bytes it yields is a file that changed while it was read.
  const std::uint64_t count = length < 2 ? 0 : field(data, 0, 2);
  if (fileSize < 2 || (length >= 2 && 2 + 8 * count > fileSize)) {
    require(status.code() == Status::Code::Damaged && headers.size() == 1);
    return 0;
  }
  if (length < 2 || 2 + 8 * count > length) {
    require(status.code() == Status::Code::IoError && headers.size() == 1);
    return 0;
  }
  std::vector<ImageHeader> entries;
  for (std::uint64_t k = 0; k < count; ++k) {
    entries.push_back({static_cast<std::uint32_t>(field(data, 2 + 8 * k, 4)),
                       static_cast<std::uint16_t>(field(data, 6 + 8 * k, 2)),
                       static_cast<std::uint16_t>(field(data, 8 + 8 * k, 2))});
  }
  checkAllDamage(data, length, fileSize, entries);
  const auto damaged = std::find_if(entries.begin(), entries.end(),
                                    [&](const ImageHeader& e) { return !fits(e, fileSize); });
  if (damaged != entries.end()) {
    const auto k = static_cast<std::size_t>(damaged - entries.begin());
    require(status.code() == Status::Code::Damaged && headers.size() == 1);
    require(status.detail() == missingBytes(k, *damaged, fileSize));
    return 0;
  }
  require(status.isOk() && headers.size() == 1 + count && headers[0] == before);
  require(std::equal(entries.begin(), entries.end(), headers.begin() + 1));
  checkPlan(entries);
  return 0;
}
