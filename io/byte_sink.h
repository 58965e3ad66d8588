// Where a writer puts the bytes of a file: an output file, or memory.
#pragma once

#include <cstddef>
#include <cstdint>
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

  // Says, before the first write, that `bytes` bytes will be written in all:
  // a file sets the room aside at once, so that a full disk fails before
  // anything is written. What is written is the file, whatever the count
  // said. Errors as write gives them.
  virtual Status reserve(std::uint64_t /*bytes*/) { return Status::ok(); }
};

// Keeps the bytes in memory, for tests and fuzzers; never fails.
class MemorySink : public ByteSink {
 public:
  Status write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
    return Status::ok();
  }
  Status reserve(std::uint64_t bytes) override {
    reserved_ = bytes;
    return Status::ok();
  }
  const std::string& bytes() const { return bytes_; }
  // What the last reserve said was to come.
  std::uint64_t reserved() const { return reserved_; }

 private:
  std::string bytes_;
  std::uint64_t reserved_ = 0;
};

}  // namespace zendrel
