// Image reports, their descriptions and the header table as far as it goes.
#include "formats/file_report.h"

#include <algorithm>

#include "formats/file_bytes.h"
#include "formats/header_table.h"

namespace zendrel {

std::size_t FileReport::damagedImages() const {
  return static_cast<std::size_t>(std::count_if(
      images.begin(), images.end(), [](const ImageReport& image) { return !image.isSound(); }));
}

ImageReport reportImage(const FileReport& report, const ImageHeader& header,
                        std::uint64_t soundOffset) {
  const std::uint64_t needed = header.pixelCount() * report.pixelSize();
  // held is 0 for an image starting at or past the end, else the bytes it has, capped at what it
  // needs.
  const std::uint64_t held =
      header.offset >= report.fileSize ? 0 : std::min(needed, report.fileSize - header.offset);
  // Dividing rounds a part pixel down: an image needing 20 bytes at offset 91 of a 100-byte file
  // with 2-byte pixels holds 9 bytes, so 4 pixels.
  return {header, soundOffset, held / report.pixelSize()};
}

std::string describeImageProblems(const FileReport& report, const ImageReport& image) {
  std::string text;
  if (!image.offsetIsSound()) text = "offset should be " + std::to_string(image.soundOffset);
  if (!image.isComplete()) {
    const std::uint64_t first = image.header.offset;
    const std::uint64_t end = first + image.header.pixelCount() * report.pixelSize();
    // past is used only when the image starts inside the file: offset 90, end 110, size 100 give
    // 10 past the end.
    const std::uint64_t past = end - std::max(first, report.fileSize);
    if (!text.empty()) text += "; ";
    text += "needs bytes " + std::to_string(first) + " to " + std::to_string(end - 1) + ", " +
            (first >= report.fileSize ? "all" : std::to_string(past)) + " past the end of the file";
  }
  return text;
}

Status readTableEntries(std::istream& in, std::uint64_t start, std::uint16_t count,
                        FileReport& report, std::vector<ImageHeader>& headers) {
  const std::uint64_t room = report.fileSize - start;
  // Only entries wholly inside the file are read; the problem names the whole table, from byte 0
  // to its last byte.
  const std::size_t whole = std::min<std::uint64_t>(count, room / kHeaderEntrySize);
  if (whole < count) {
    report.problems.push_back(
        needsBytes("the header table of " + std::to_string(count) + " entries", 0,
                   start + kHeaderEntrySize * count, report.fileSize));
  }
  if (!readHeaderEntries(in, whole, headers)) {
    // The measured size promised these entries, so fewer arriving means the file changed
    // meanwhile.
    return Status::ioError("it changed while it was read");
  }
  return Status::ok();
}

}  // namespace zendrel
