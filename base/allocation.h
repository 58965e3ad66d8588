// Allocating memory whose size a file decides: the one place where running
// out of memory is caught and becomes a Status that names the allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/status.h"
#include "base/wording.h"

namespace zendrel {

// NoMemory: "<what> need(s) <bytes> bytes of memory, more than could be had";
// `what` names the items and their number ("its 5 pixels"), `singular` says
// which verb goes with it.
inline Status outOfMemory(const std::string& what, bool singular, std::uint64_t bytes) {
  return Status::noMemory(what + (singular ? " needs " : " need ") + byteCount(bytes) +
                          " of memory, more than could be had");
}

// Reserves room for `count` elements in `list`; when the memory cannot be
// had, NoMemory as outOfMemory words it, with `what()` naming the elements.
template <typename T, typename What>
Status reserveRoom(std::vector<T>& list, std::uint64_t count, What what) {
  try {
    list.reserve(count);
    return Status::ok();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return outOfMemory(what(), count == 1, count * sizeof(T));
}

// A block of `count` bytes whose contents are left as they are; when it
// cannot be had, NoMemory as outOfMemory words it, with `what()` naming the
// bytes.
template <typename What>
Status allocateBytes(std::unique_ptr<std::uint8_t[]>& block, std::uint64_t count, What what) {
  // A count past what this machine's sizes can hold (4 GiB on a 32-bit one)
  // cannot be had either.
  if (static_cast<std::size_t>(count) != count) return outOfMemory(what(), count == 1, count);
  try {
    block.reset(new std::uint8_t[count]);  // left as they are, as promised
    return Status::ok();
  } catch (const std::bad_alloc&) {
  }
  return outOfMemory(what(), count == 1, count);
}

}  // namespace zendrel
