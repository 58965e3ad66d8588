// Reading and checking a sprite file's header table and images.
#include "formats/sprite_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/allocation.h"
#include "base/wording.h"
#include "colour/palette.h"
#include "formats/image_reader.h"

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

bool isSpriteFile(std::istream& file) {
  SpriteReader reader(file);
  FirstDamage damage;
  return reader.readTable(damage).isOk() && !damage.first();
}

bool isSpriteFileWithPixels(std::istream& file) {
  SpriteReader reader(file);
  FirstDamage damage;
  return reader.readTable(damage).isOk() && !damage.first() &&
         std::any_of(reader.headers().begin(), reader.headers().end(),
                     [](const ImageHeader& header) { return header.pixelCount() > 0; });
}

// A sound image file often reads as a sound sprite file of images without
// pixels; it is never taken for one, so that a packer's output named in the
// wrong place does not replace the image file.
OutputKind spriteFileKind() {
  return {"a sprite file", [](std::istream& file) {
            if (!isSpriteFile(file)) return false;
            file.clear();
            file.seekg(0);
            return !isImageFile(file);
          }};
}

namespace {

// Appends the pixel values of `n` palette indices in `format` to `pixels`.
// Converting a block at a time into a small buffer and appending that writes
// the new part of the list once; resizing the list first would fill it with
// zeros and then write it again.
void appendPixels(const std::uint8_t* indices, std::uint64_t n, PixelFormat format,
                  PixelList& pixels) {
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
}

}  // namespace

Status readImage(SpriteReader& sprite, std::size_t number, const ImageHeader& header,
                 PixelFormat format, PixelList& pixels) {
  const std::uint64_t n = header.pixelCount();
  // Small images, the common case of sprites and glyphs, need no memory of
  // their own for their index bytes.
  std::array<std::uint8_t, 4096> small;
  std::unique_ptr<std::uint8_t[]> large;
  Status status;
  if (n > small.size()) {
    status = allocateBytes(large, n, [&] {
      return "image " + std::to_string(number) + "'s " + counted(n, "index byte", "index bytes");
    });
  }
  std::uint8_t* indices = large ? large.get() : small.data();
  if (status.isOk() && n > 0) status = sprite.readPixels(number, header, 0, n, indices);
  if (status.isOk()) appendPixels(indices, n, format, pixels);
  return status;
}

}  // namespace zendrel
