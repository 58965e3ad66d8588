// Reading header table entries in one request.
#include "formats/header_table.h"

#include "formats/file_bytes.h"
#include "formats/little_endian.h"

namespace zendrel {

// Reads the whole table with one readExactly call into a buffer of 8 × count bytes, so a short
// stream returns false before reserve or push_back and leaves `headers` as it was.
bool readHeaderEntries(std::istream& in, std::size_t count, std::vector<ImageHeader>& headers) {
  std::vector<std::uint8_t> table(kHeaderEntrySize * count);
  if (!readExactly(in, table.data(), table.size())) return false;
  headers.reserve(headers.size() + count);
  for (std::size_t k = 0; k < count; ++k) {
    // Entry k starts at byte 8 × k of the buffer, so entry 2 starts at byte 16.
    const std::uint8_t* entry = table.data() + kHeaderEntrySize * k;
    headers.push_back({loadLe32(entry), loadLe16(entry + 4), loadLe16(entry + 6)});
  }
  return true;
}

}  // namespace zendrel
