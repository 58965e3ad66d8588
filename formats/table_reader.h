// Reading what both file formats share, once: the image count, the header
// table and the images' pixel bytes. Each piece of damage goes to the
// caller's reporter; the sprite file and image file readers add the checks
// of their own format.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "formats/damage.h"
#include "formats/image_header.h"
#include "formats/table_layout.h"

namespace zendrel {

class TableReader {
 public:
  virtual ~TableReader() = default;
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  // Reads the preamble and the header table once and reports each piece of
  // damage to `reporter`, in file order, until it says stop. IoError when
  // the file yields less than its size promised: it changed while it was read.
  virtual Status readTable(DamageReporter& reporter) = 0;

  std::uint64_t fileSize() const { return fileSize_; }
  // Absent when the file is too short to hold it.
  std::optional<std::uint16_t> imageCount() const { return count_; }
  // The header table's entries that lie wholly inside the file, in order.
  const std::vector<ImageHeader>& headers() const { return headers_; }
  std::uint64_t pixelSize() const { return layout_.pixelSize; }

  // How many of the image's pixels, from its first on, lie inside the file.
  std::uint64_t presentPixels(const ImageHeader& header) const;

  // Reads the bytes of `count` pixels of image `number`, described by
  // `header`, from its pixel `first` on, into `into`. Images stored one
  // after another cost no seek. IoError when the file yields fewer bytes than
  // its size promised: it changed while it was read.
  Status readPixels(std::size_t number, const ImageHeader& header, std::uint64_t first,
                    std::uint64_t count, std::uint8_t* into);
  // Reads the pixel bytes of the table's images `first` up to, not
  // including, `last` into `into`, one image after another: images that lie
  // one after another in the file in one request. Errors as readPixels
  // gives them for the first image that came up short.
  Status readImages(std::size_t first, std::size_t last, std::uint8_t* into);

 protected:
  TableReader(std::istream& file, const TableLayout& layout) : file_(file), layout_(layout) {}

  // Tells the file's size and reads the preamble; reports a file too short
  // to hold it, and then leaves imageCount() empty.
  Status readPreamble(DamageReporter& reporter);
  // Reads the header table's entries that lie wholly inside the file, after
  // reporting a table cut short.
  Status readEntries(DamageReporter& reporter);
  // Reports image `number` when it has pixels whose bytes run past the end.
  void checkBytes(std::size_t number, const ImageHeader& header, DamageReporter& reporter);
  // Passes `damage` on; once the reporter says stop, stopped() is true.
  void report(DamageReporter& reporter, const Damage& damage);

  bool stopped() const { return stopped_; }
  const std::uint8_t* preamble() const { return preamble_.data(); }

 private:
  // What read() reads: the preamble, the table, or the number of an image.
  static constexpr std::size_t kPreamble = ~std::size_t{0};
  static constexpr std::size_t kTable = kPreamble - 1;

  // Reads `count` bytes of `part` at `position`; IoError, naming the part,
  // on a short read.
  Status read(std::uint64_t position, std::uint64_t count, std::uint8_t* into, std::size_t part);
  // The same, returning how many bytes could be read.
  std::uint64_t readUpTo(std::uint64_t position, std::uint64_t count, std::uint8_t* into);
  Status shortRead(std::size_t part, std::uint64_t got, std::uint64_t count) const;
  std::uint64_t bytesOf(const ImageHeader& header) const {
    return header.pixelCount() * layout_.pixelSize;
  }

  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

  std::istream& file_;
  TableLayout layout_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t position_ = kUnknown;  // where the stream stands, when known
  std::array<std::uint8_t, 8> preamble_{};
  std::optional<std::uint16_t> count_;
  std::vector<ImageHeader> headers_;
  bool stopped_ = false;
};

}  // namespace zendrel
