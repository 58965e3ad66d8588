// Fuzzes the whole conversion: any bytes, taken as a sprite file, are converted in memory in both
// formats. Each input must either be refused as damaged or too large, with nothing written, or give
// an image file whose every field is right. The checks below work from the input bytes alone and
// use neither the program's reader nor its writer.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/convert.h"
#include "colour/palette.h"
#include "fuzz/checks.h"

namespace {

using zendrel::fuzzing::field;
using zendrel::fuzzing::require;

using zendrel::PixelFormat;
using zendrel::Status;

// Images may overlap and each may cover the whole input, so P can reach 65535 × the input's size,
// at 2 bytes of memory and 2 of output per pixel. Inputs with more pixels than this are not
// converted: they would only run the same loops for longer. Refusals are still tried whatever the
// size, since the program must refuse before it allocates anything for the pixels.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 22;
constexpr std::uint64_t kLastOffset = 0xFFFFFFFF;

struct Entry {
  std::uint64_t offset, width, height;
};

// What converting a sprite file must give, worked out from its bytes.
struct Expected {
  bool damaged = false;   // count, table or an image of >= 1 pixel reaches past the end
  bool tooLarge = false;  // an image would start past byte 4,294,967,295 of the image file
  std::vector<Entry> entries;
  std::uint64_t pixels = 0;  // P, the pixels of all images
};

Expected expect(const std::uint8_t* data, std::uint64_t size) {
  Expected e;
  if (size < 2 || 2 + 8 * field(data, 0, 2) > size) {
    e.damaged = true;
    return e;
  }
  const std::uint64_t count = field(data, 0, 2);
  for (std::uint64_t k = 0; k < count; ++k) {
    const Entry entry = {field(data, 2 + 8 * k, 4), field(data, 6 + 8 * k, 2),
                         field(data, 8 + 8 * k, 2)};
    const std::uint64_t pixels = entry.width * entry.height;
    if (pixels > 0 && entry.offset + pixels > size) e.damaged = true;
    if (6 + 8 * count + 2 * e.pixels > kLastOffset) e.tooLarge = true;
    e.entries.push_back(entry);
    e.pixels += pixels;
  }
  return e;
}

// The image file: 6 + 8N + 2P bytes, the format flag, the count, each entry's size and running
// offset, and each pixel the palette entry of the sprite file's byte at its image's offset + i.
void checkImageFile(const std::string& image, const std::uint8_t* sprite, const Expected& e,
                    PixelFormat format) {
  const auto* file = reinterpret_cast<const std::uint8_t*>(image.data());
  const std::uint64_t count = e.entries.size();
  require(image.size() == 6 + 8 * count + 2 * e.pixels);
  require(field(file, 0, 4) == (format == PixelFormat::Rgb565 ? 1 : 0));
  require(field(file, 4, 2) == count);
  const auto& palette = format == PixelFormat::Rgb565 ? zendrel::palette565 : zendrel::palette555;
  std::uint64_t at = 6 + 8 * count;
  for (std::uint64_t k = 0; k < count; ++k) {
    const Entry& entry = e.entries[k];
    require(field(file, 6 + 8 * k, 4) == at);
    require(field(file, 10 + 8 * k, 2) == entry.width);
    require(field(file, 12 + 8 * k, 2) == entry.height);
    for (std::uint64_t i = 0; i < entry.width * entry.height; ++i, at += 2) {
      require(field(file, at, 2) == palette[sprite[entry.offset + i]]);
    }
  }
}

void convertAndCheck(const std::uint8_t* data, std::size_t size, const Expected& e,
                     PixelFormat format) {
  std::istringstream sprite(std::string(reinterpret_cast<const char*>(data), size));
  zendrel::MemorySink image;
  const Status status = zendrel::convertSprite(sprite, image, format);
  switch (status.code()) {
    case Status::Code::Ok:
      require(!e.damaged && !e.tooLarge);
      checkImageFile(image.bytes(), data, e, format);
      return;
    case Status::Code::Damaged:
      require(e.damaged && image.bytes().empty());
      return;
    case Status::Code::TooLarge:
      require(e.tooLarge && image.bytes().empty());
      return;
    case Status::Code::NoMemory:
    case Status::Code::IoError:
    case Status::Code::WrongKind:
    case Status::Code::Unsuitable:
      require(false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Expected e = expect(data, size);
  if (!e.damaged && !e.tooLarge && e.pixels > kMaxPixels) return 0;
  convertAndCheck(data, size, e, PixelFormat::Rgb565);
  convertAndCheck(data, size, e, PixelFormat::Rgb555);
  return 0;
}
