// Wording damage.
#include "formats/damage.h"

#include "base/wording.h"

namespace zendrel {

std::string describe(const Damage& damage) {
  // File damage stands alone; image 3's words follow "image 3 ".
  if (!damage.image) return damage.what;
  return "image " + std::to_string(*damage.image) + " " + damage.what;
}

std::string bytesPastTheEnd(std::uint64_t first, std::uint64_t count, std::uint64_t fileSize) {
  // The range is inclusive: first 4 and count 6 name bytes 4 to 9.
  return "bytes " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
         ", but the file is " + byteCount(fileSize) + " long";
}

}  // namespace zendrel
