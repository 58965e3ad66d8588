// Where a writer puts the bytes of a file: an output file, or memory.
#pragma once

#include <cstddef>
#include <string>

#include "base/status.h"

namespace zendrel {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Appends `size` bytes. IoError, with the system's reason, when they could
  // not all be written; after a failure nothing more is written and every
  // later call returns the same failure.
  virtual Status write(const void* data, std::size_t size) = 0;
};

// Keeps the bytes in memory, for tests and fuzzers; never fails.
class MemorySink : public ByteSink {
 public:
  Status write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    return Status::ok();
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zendrel
