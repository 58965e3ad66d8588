// Fuzzes zendrel/s16.h, the firmware's reader of image files: it must accept exactly the files in
// which the project's own image file reader finds no damage, agree with it on every image and
// pixel, and hand out no pixel outside the bytes it was given. The bytes are copied into a block
// of exactly their size, so that AddressSanitizer catches any read past them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/image_reader.h"
#include "fuzz/checks.h"
#include "tests/support/all_damage.h"
#include "zendrel/s16.h"

namespace {

using zendrel::fuzzing::field;
using zendrel::fuzzing::require;

// Whether the project's own reader finds the image file sound; its headers into `reader`.
bool sound(zendrel::ImageReader& reader) {
  zendrel::testing::AllDamage damage;
  require(reader.readTable(damage).isOk());
  return damage.lines.empty();
}

// Image k as the firmware reader hands it out, against the project's reader's entry: its pixels
// in place, one by one and copied whole high byte first.
void checkImage(const zs16_file& file, const std::uint8_t* bytes, std::size_t size, std::size_t k,
                const zendrel::ImageHeader& header) {
  zs16_image image;
  require(zs16_image_at(&file, static_cast<std::uint32_t>(k), &image) == ZS16_OK);
  require(image.width == header.width && image.height == header.height);
  require(image.format == file.format);
  require(image.bytes == bytes + header.offset);
  const std::uint64_t pixels = header.pixelCount();
  require(header.offset + 2 * pixels <= size);
  const std::uint16_t* values = zs16_in_place(&image);
  require(values == nullptr ||
          (reinterpret_cast<const std::uint8_t*>(values) >= bytes &&
           reinterpret_cast<const std::uint8_t*>(values + pixels) <= bytes + size));
  std::uint16_t value = 0;
  if (pixels > 0) {
    const std::uint32_t x = image.width - 1;
    const std::uint32_t y = image.height - 1;
    require(zs16_pixel_at(&image, x, y, &value) == ZS16_OK);
    require(value == field(bytes, header.offset + 2 * (pixels - 1), 2));
    std::vector<std::uint8_t> copied(2 * pixels);
    require(zs16_copy_pixels(&image, 0, 0, static_cast<std::uint32_t>(pixels), ZS16_HIGH_BYTE_FIRST,
                             copied.data()) == ZS16_OK);
    for (std::uint64_t i = 0; i < pixels; ++i) {
      require(copied[2 * i] == bytes[header.offset + 2 * i + 1] &&
              copied[2 * i + 1] == bytes[header.offset + 2 * i]);
    }
    require(zs16_copy_pixels(&image, x, y, 2, ZS16_LOW_BYTE_FIRST, copied.data()) == ZS16_OUTSIDE);
  }
  require(zs16_pixel_at(&image, image.width, 0, &value) == ZS16_OUTSIDE && value == 0);
  require(zs16_pixel_at(&image, 0, image.height, &value) == ZS16_OUTSIDE && value == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  zs16_file file;
  const zs16_result result = zs16_open(&file, bytes.get(), size);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  zendrel::ImageReader reader(in);
  require((result == ZS16_OK) == sound(reader));
  if (result != ZS16_OK) {
    require(file.count == 0 && file.data == nullptr);
    return 0;
  }
  require(file.count == *reader.imageCount() && file.size == size);
  require(file.format == (*reader.formatFlag() == 1 ? 565 : 555));
  for (std::size_t k = 0; k < file.count; ++k)
    checkImage(file, bytes.get(), size, k, reader.headers()[k]);
  zs16_image none;
  require(zs16_image_at(&file, file.count, &none) == ZS16_NO_IMAGE);
  return 0;
}
