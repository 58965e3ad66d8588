// Reading the count, the header table and pixel bytes, and reporting what
// lies past the end of the file.
#include "formats/table_reader.h"

#include <algorithm>

#include "base/wording.h"
#include "formats/little_endian.h"

namespace zendrel {

std::uint64_t TableReader::presentPixels(const ImageHeader& header) const {
  // Whole pixels between the offset and the end, capped at the image's size: a 21-byte file with a
  // 2 × 2 image at offset 18 gives min(4, 3) = 3.
  if (header.offset >= fileSize_) return 0;
  return std::min(header.pixelCount(), (fileSize_ - header.offset) / layout_.pixelSize);
}

Status TableReader::readPixels(std::size_t number, const ImageHeader& header, std::uint64_t first,
                               std::uint64_t count, std::uint8_t* into) {
  return read(header.offset + first * layout_.pixelSize, count * layout_.pixelSize, into, number);
}

Status TableReader::readPreamble(DamageReporter& reporter) {
  file_.seekg(0, std::ios::end);
  const std::streamoff size = file_.tellg();
  if (size < 0) return Status::ioError("its size cannot be told");
  fileSize_ = static_cast<std::uint64_t>(size);
  // A file too short for the preamble is damage, not an error: it is reported, the status stays ok
  // and the count stays unset.
  if (fileSize_ < layout_.tableStart) {
    report(reporter, {std::nullopt, std::string(layout_.preambleName) + " " + layout_.preambleVerb +
                                        " " + bytesPastTheEnd(0, layout_.tableStart, fileSize_)});
    return Status::ok();
  }
  Status status = read(0, layout_.tableStart, preamble_.data(), kPreamble);
  if (status.isOk()) count_ = loadLe16(preamble_.data() + layout_.countPosition());
  return status;
}

Status TableReader::readEntries(DamageReporter& reporter) {
  // Entries that wholly fit: an 18-byte sprite file claiming 3 gives (18 − 2) / 8 = 2, and those
  // are still read so the images' checks can go on unless the reporter asked to stop.
  const std::uint64_t room = (fileSize_ - layout_.tableStart) / kHeaderEntrySize;
  const std::uint64_t whole = std::min<std::uint64_t>(*count_, room);
  if (whole < *count_) {
    report(reporter, {std::nullopt, "the header table of " + counted(*count_, "entry", "entries") +
                                        " needs " +
                                        bytesPastTheEnd(0, layout_.tableEnd(*count_), fileSize_)});
    if (stopped_) return Status::ok();
  }
  std::vector<std::uint8_t> table(whole * kHeaderEntrySize);
  Status status = read(layout_.tableStart, table.size(), table.data(), kTable);
  if (!status.isOk()) return status;
  headers_.reserve(whole);
  for (std::uint64_t k = 0; k < whole; ++k) {
    headers_.push_back(loadHeader(table.data() + k * kHeaderEntrySize));
  }
  return Status::ok();
}

void TableReader::checkBytes(std::size_t number, const ImageHeader& header,
                             DamageReporter& reporter) {
  const std::uint64_t bytes = bytesOf(header);
  // Images without pixels are never damage, whatever their offset; the sum cannot overflow, being
  // a 32-bit offset plus at most 65535 × 65535 × pixelSize bytes.
  if (bytes == 0 || header.offset + bytes <= fileSize_) return;
  report(reporter, {number, "needs " + bytesPastTheEnd(header.offset, bytes, fileSize_)});
}

void TableReader::report(DamageReporter& reporter, const Damage& damage) {
  // Once the reporter declines, no later damage reaches it, and readTable's loop stops checking.
  if (!stopped_ && !reporter.onDamage(damage)) stopped_ = true;
}

Status TableReader::readImages(std::size_t first, std::size_t last, std::uint8_t* into) {
  // Images are read in runs of adjacent bytes, one request a run, and their pixels go into `into`
  // back to back in table order, whatever their offsets.
  std::size_t k = first;
  while (k < last) {
    // A run: images whose bytes follow one another, those without pixels
    // (which may point anywhere) taken along.
    const std::size_t start = k;
    std::uint64_t position = 0;
    std::uint64_t bytes = 0;
    for (; k < last; ++k) {
      const std::uint64_t size = bytesOf(headers_[k]);
      if (size == 0) continue;
      if (bytes == 0) {
        position = headers_[k].offset;
      } else if (headers_[k].offset != position + bytes) {
        // k is left at the image that starts the next run.
        break;
      }
      bytes += size;
    }
    const std::uint64_t got = readUpTo(position, bytes, into);
    if (got != bytes) {
      std::uint64_t before = 0;
      // Finds the image the short read cut: with images at bytes 18–19 and 20–21 and only 2 bytes
      // got, image 0 is whole and image 1 is reported with 0 of its 2 bytes.
      for (std::size_t cut = start;; ++cut) {
        const std::uint64_t size = bytesOf(headers_[cut]);
        if (before + size > got) return shortRead(cut, got - before, size);
        before += size;
      }
    }
    into += bytes;
  }
  return Status::ok();
}

Status TableReader::read(std::uint64_t position, std::uint64_t count, std::uint8_t* into,
                         std::size_t part) {
  const std::uint64_t got = readUpTo(position, count, into);
  return got == count ? Status::ok() : shortRead(part, got, count);
}

std::uint64_t TableReader::readUpTo(std::uint64_t position, std::uint64_t count,
                                    std::uint8_t* into) {
  if (count == 0) return 0;  // no seek: an image without pixels may point anywhere
  // A seek empties the stream's buffer, and even asking a file stream where
  // it stands costs a system call; reads that follow one another need neither.
  if (position != position_) file_.seekg(static_cast<std::streamoff>(position));
  file_.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  const auto got = static_cast<std::uint64_t>(file_.gcount());
  position_ = got == count ? position + count : kUnknown;
  return got;
}

Status TableReader::shortRead(std::size_t part, std::uint64_t got, std::uint64_t count) const {
  // part is kPreamble, kTable or an image's number in the table.
  const std::string subject = part == kPreamble ? layout_.preambleName
                              : part == kTable  ? "the header table"
                                                : "image " + std::to_string(part);
  return Status::ioError(subject + ": only " + byteCount(got) + " of its " + std::to_string(count) +
                         " could be read; the file changed while it was read");
}

}  // namespace zendrel
