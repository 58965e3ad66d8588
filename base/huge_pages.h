// A hint that a large block of memory about to be filled should be backed by
// huge pages.
#pragma once

#include <cstddef>

namespace zendrel {

// Asks the system to back the whole pages within [data, data + bytes) with
// huge pages, so that filling them costs one page fault per huge page rather
// than one per ordinary page. Only a hint: where the system has no huge pages
// or refuses, nothing changes. The memory's contents are not touched.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace zendrel
