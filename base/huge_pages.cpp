// Advising the kernel to use huge pages for a block of memory.
#include "base/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace zendrel {

void adviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(data) % page;
  const std::size_t skip = misalignment == 0 ? 0 : page - misalignment;
  if (bytes <= skip) return;
  const std::size_t length = (bytes - skip) / page * page;
  if (length > 0) ::madvise(static_cast<char*>(data) + skip, length, MADV_HUGEPAGE);
#endif
}

}  // namespace zendrel
