// Writing whole requests to a file descriptor, retrying short writes.
#include "io/fd_streambuf.h"

#include <unistd.h>

#include <cerrno>

namespace zendrel {

// A short write or an EINTR loops for the rest. A write of 0 counts as EIO, so the loop cannot
// spin. Returns the count written before a failure, and 0 once error_ is set.
std::streamsize FdStreambuf::xsputn(const char* data, std::streamsize size) {
  std::streamsize done = 0;
  while (error_ == 0 && done < size) {
    const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    }
  }
  return done;
}

FdStreambuf::int_type FdStreambuf::overflow(int_type ch) {
  // An eof argument asks for nothing to be written, and not_eof reports success.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

}  // namespace zendrel
