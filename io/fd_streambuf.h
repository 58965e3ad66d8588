// An output stream buffer over a file descriptor that remembers why the
// first write failed, so the program can report the system's reason.
#pragma once

#include <streambuf>

namespace zendrel {

// Unbuffered: every write goes straight to the descriptor (callers hand it
// whole blocks). After the first failure nothing more is written.
class FdStreambuf : public std::streambuf {
 public:
  explicit FdStreambuf(int fd) : fd_(fd) {}

  // The errno of the first failed write, or 0.
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int_type overflow(int_type ch) override;

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace zendrel
