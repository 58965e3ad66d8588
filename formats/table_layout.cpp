// Placing images one after another after the header table.
#include "formats/table_layout.h"

#include <string>

namespace zendrel {

Status PackedOffsets::place(std::size_t k, std::uint16_t width, std::uint16_t height,
                            const char* file, std::vector<ImageHeader>& headers) {
  // Only the start is checked, so an image may run past byte 4294967295 and images of no pixels
  // may sit exactly at it; the check also keeps the cast below from losing bits.
  if (next_ > kLastOffset) {
    return Status::tooLarge("image " + std::to_string(k) + " would start at byte " +
                            std::to_string(next_) + ", past the last offset " + file +
                            " can hold (" + std::to_string(kLastOffset) + ")");
  }
  const ImageHeader header = {static_cast<std::uint32_t>(next_), width, height};
  headers.push_back(header);
  pass(header);
  return Status::ok();
}

}  // namespace zendrel
