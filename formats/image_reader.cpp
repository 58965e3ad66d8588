// Reading and checking an image file's flag, header table and length.
#include "formats/image_reader.h"

#include "base/wording.h"
#include "formats/little_endian.h"

namespace zendrel {

// The preamble comes first because the flag is its first 4 bytes. Without an image count the file
// is too short for flag and count, so nothing further is read. An unknown flag is reported with no
// image index, as damage to the whole file. After that, each step runs only while stopped() is
// false.
Status ImageReader::readTable(DamageReporter& reporter) {
  Status status = readPreamble(reporter);
  if (!status.isOk() || !imageCount()) return status;
  flag_ = loadLe32(preamble());
  if (!formatOfFlag(*flag_)) {
    report(reporter, {std::nullopt, "its format flag is " + std::to_string(*flag_) +
                                        ", neither 1 (565) nor 0 (555)"});
  }
  if (!stopped()) status = readEntries(reporter);
  if (status.isOk() && !stopped()) checkImages(reporter);
  return status;
}

void ImageReader::checkImages(DamageReporter& reporter) {
  const std::uint16_t count = *imageCount();
  // PackedOffsets holds the offset the layout expects next: for N = 2 it starts at 6 + 8 × 2 = 22
  // and moves past each header's pixel bytes.
  PackedOffsets offsets(kImageLayout, count);
  for (std::size_t k = 0; k < headers().size() && !stopped(); ++k) {
    const ImageHeader& header = headers()[k];
    if (header.offset != offsets.next()) {
      report(reporter, {k, "offset should be " + std::to_string(offsets.next())});
    }
    checkBytes(k, header, reporter);
    // Moves on by the header's own size even when its offset was wrong, so the next entry is
    // judged against the running sum; in the "both at once" test image 0 of 1 pixel gives image 1
    // the offset 24.
    offsets.pass(header);
  }
  // The length is judged only when every entry lies inside the file, and only when it differs from
  // where the last image ends.
  if (headers().size() < count || offsets.next() == fileSize()) return;
  const std::uint64_t pixels =
      (offsets.next() - kImageLayout.tableEnd(count)) / kImageLayout.pixelSize;
  report(reporter,
         {std::nullopt, "it is " + byteCount(fileSize()) + " long, but " +
                            counted(count, "image", "images") + " of " +
                            counted(pixels, "pixel", "pixels") +
                            (count == 1 ? " takes " : " take ") + byteCount(offsets.next())});
}

bool isImageFile(std::istream& file) {
  // Damage to the file as a whole (its flag, its table, its length) tells
  // another kind of file; damage to one image does not.
  class WholeFileDamage : public DamageReporter {
   public:
    bool onDamage(const Damage& damage) override {
      // Damage without an image index marks the whole file as damaged and returns false from then
      // on; damage to one image lets reading go on.
      found = found || !damage.image;
      return !found;
    }
    bool found = false;
  } damage;
  ImageReader reader(file);
  return reader.readTable(damage).isOk() && !damage.found;
}

OutputKind imageFileKind() { return {"an image file", isImageFile}; }

}  // namespace zendrel
