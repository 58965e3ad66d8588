// The sprite file's layout: a 2-byte image count at byte 0, the header table
// of 8-byte entries from byte 2, and each image's width × height palette
// indices, one byte each, at the offset its entry gives, anywhere in the
// file. All fields are little-endian.
#pragma once

#include "formats/table_layout.h"

namespace zendrel {

inline constexpr TableLayout kSpriteLayout = {2, 1, "the image count", "needs"};

}  // namespace zendrel
