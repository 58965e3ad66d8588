// Reading and checking an image file's preamble and header table.
#include "formats/image_reader.h"

#include "formats/file_bytes.h"
#include "formats/image_writer.h"
#include "formats/little_endian.h"

namespace zendrel {
namespace {

constexpr std::uint64_t kPreambleSize = 6;  // format flag (4) and image count (2)

// Records the format flag and the image count, and the flag's problem.
void takePreamble(const std::uint8_t* preamble, FileReport& report) {
  report.formatFlag = loadLe32(preamble);
  report.imageCount = loadLe16(preamble + 4);
  if (!formatOfFlag(*report.formatFlag)) {
    report.problems.push_back("its format flag is " + std::to_string(*report.formatFlag) +
                              ", neither 1 (565) nor 0 (555)");
  }
}

// Reports every image with the offset the writer would have given it, and,
// when the whole table was there, checks the file's length.
void takeImages(const std::vector<ImageHeader>& headers, FileReport& report) {
  const std::uint16_t count = *report.imageCount;
  std::uint64_t soundOffset = pixelBlockStart(count);
  report.images.reserve(headers.size());
  for (const ImageHeader& header : headers) {
    report.images.push_back(reportImage(report, header, soundOffset));
    soundOffset += 2 * header.pixelCount();
  }
  if (headers.size() == count && soundOffset != report.fileSize) {
    const std::uint64_t pixels = (soundOffset - pixelBlockStart(count)) / 2;
    report.problems.push_back("it is " + byteCount(report.fileSize) + " long, but " +
                              std::to_string(count) + (count == 1 ? " image" : " images") + " of " +
                              std::to_string(pixels) + (pixels == 1 ? " pixel" : " pixels") +
                              (count == 1 ? " takes " : " take ") + byteCount(soundOffset));
  }
}

}  // namespace

std::optional<PixelFormat> formatOfFlag(std::uint32_t flag) {
  if (flag == 1) return PixelFormat::Rgb565;
  if (flag == 0) return PixelFormat::Rgb555;
  return std::nullopt;
}

Status inspectImageFile(std::istream& image, FileReport& report) {
  const std::int64_t size = streamSize(image);
  if (size < 0) return Status::ioError("its size cannot be told");
  report.kind = FileKind::Image;
  report.fileSize = static_cast<std::uint64_t>(size);
  if (report.fileSize < kPreambleSize) {
    report.problems.push_back(
        "the format flag and image count need bytes 0 to 5, but the file is " +
        byteCount(report.fileSize) + " long");
    return Status::ok();
  }
  std::uint8_t preamble[kPreambleSize];
  if (!readExactly(image, preamble, kPreambleSize)) {
    return Status::ioError("it changed while it was read");
  }
  takePreamble(preamble, report);
  std::vector<ImageHeader> headers;
  Status status = readTableEntries(image, kPreambleSize, *report.imageCount, report, headers);
  takeImages(headers, report);
  return status;
}

}  // namespace zendrel
