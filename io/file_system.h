// The system calls through which an output file reaches the disk, behind one
// narrow interface, so that tests can make any one of them fail.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zendrel {

// Each call behaves as the system call of its name: -1 (or, for write, a
// negative count) with errno set when it fails.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int mkostemp(char* pathTemplate, int flags);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int fchmod(int fd, mode_t mode);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);

  // The machine's own file system, which the programs use.
  static FileSystem& machine();
};

}  // namespace zendrel
