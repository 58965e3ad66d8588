// Reading and checking a sprite file's header table and images.
#include "formats/sprite_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "colour/palette.h"
#include "io/allocation.h"
#include "io/counted.h"

namespace zendrel {

Status SpriteReader::readTable(DamageReporter& reporter) {
  Status status = readPreamble(reporter);
  if (!status.isOk() || !imageCount()) return status;
  status = readEntries(reporter);
  for (std::size_t k = 0; status.isOk() && !stopped() && k < headers().size(); ++k) {
    checkBytes(k, headers()[k], reporter);
  }
  return status;
}

Status readHeaderTable(SpriteReader& sprite, std::vector<ImageHeader>& headers) {
  FirstDamage damage;
  Status status = sprite.readTable(damage);
  if (!status.isOk()) return status;
  if (damage.first()) return Status::damaged(describe(*damage.first()));
  headers.insert(headers.end(), sprite.headers().begin(), sprite.headers().end());
  return Status::ok();
}

Status readImage(SpriteReader& sprite, std::size_t number, const ImageHeader& header,
                 PixelFormat format, PixelList& pixels) {
  const std::uint64_t n = header.pixelCount();
  if (n == 0) return Status::ok();
  std::unique_ptr<std::uint8_t[]> indices;
  const std::string what =
      "image " + std::to_string(number) + "'s " + counted(n, "index byte", "index bytes");
  Status status = allocateBytes(indices, n, what, n == 1);
  if (status.isOk()) status = sprite.readPixels(number, header, 0, n, indices.get());
  if (!status.isOk()) return status;
  // Converting a block at a time into a small buffer and appending that
  // writes the new part of the list once; resizing the list first would fill
  // it with zeros and then write it again.
  const Palette& palette = paletteOf(format);
  std::array<PixelList::value_type, 4096> block;
  for (std::uint64_t done = 0; done < n;) {
    const std::size_t take = std::min<std::uint64_t>(block.size(), n - done);
    for (std::size_t i = 0; i < take; ++i) {
      block[i] = static_cast<PixelList::value_type>(palette[indices[done + i]]);
    }
    pixels.insert(pixels.end(), block.begin(), block.begin() + take);
    done += take;
  }
  return Status::ok();
}

}  // namespace zendrel
