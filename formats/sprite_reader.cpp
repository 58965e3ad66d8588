// Reading and checking a sprite file's header table and images.
#include "formats/sprite_reader.h"

#include <algorithm>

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

}  // namespace zendrel
