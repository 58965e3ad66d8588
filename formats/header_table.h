// Reading the entries of a header table, which both file kinds share: 8
// bytes each, offset (4), width (2), height (2), little-endian.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "formats/image_header.h"

namespace zendrel {

// Reads `count` entries from the stream's current position in one request
// and appends them to `headers`. False, with nothing appended, when the
// stream ends first.
bool readHeaderEntries(std::istream& in, std::size_t count, std::vector<ImageHeader>& headers);

}  // namespace zendrel
