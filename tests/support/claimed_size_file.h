// A file that is shorter than its size says, as if it had been cut short
// after its size was taken: for tests and fuzzers of the readers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ios>
#include <streambuf>

namespace zendrel::testing {

// A stream buffer over `length` bytes at `data` that claims `size` (at least
// `length`) bytes: positions up to `size` can be sought, but only the first
// `length` bytes can be read.
class ClaimedSizeFile : public std::streambuf {
 public:
  ClaimedSizeFile(const void* data, std::size_t length, std::uint64_t size)
      : size_(static_cast<off_type>(size)) {
    char* begin = const_cast<char*>(static_cast<const char*>(data));
    setg(begin, begin, begin + length);
  }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode /*which*/) override {
    const off_type base = dir == std::ios_base::beg   ? 0
                          : dir == std::ios_base::end ? size_
                                                      : gptr() - eback() + past_;
    return seekpos(base + off, std::ios_base::in);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode /*which*/) override {
    const off_type to = pos;
    if (to < 0 || to > size_) return pos_type(off_type(-1));
    const off_type readable = std::min<off_type>(to, egptr() - eback());
    setg(eback(), eback() + readable, egptr());
    past_ = to - readable;
    return pos;
  }

 private:
  off_type size_;
  off_type past_ = 0;  // how far the position lies past the readable bytes
};

}  // namespace zendrel::testing
