// Every system call through which the programs reach the file system, behind
// one narrow interface, so that tests can make any one of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace zendrel {

// Each call behaves as the system call of its name: -1 (or, for write and
// readlink, a negative count) with errno set when it fails.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int stat(const char* path, struct stat* info);
  virtual int fstat(int fd, struct stat* info);
  virtual int lstat(const char* path, struct stat* info);
  virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
  virtual int open(const char* path, int flags);
  virtual int mkdir(const char* path, mode_t mode);
  virtual int mkostemp(char* pathTemplate, int flags);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fsync(int fd);
  // Asks the system to start writing `bytes` of fd's file from `offset` to
  // the disk, without waiting for them (sync_file_range); 0 and nothing done
  // where the system has no such call.
  virtual int startWriteback(int fd, off_t offset, off_t bytes);
  // Sets aside room on the disk for the first `bytes` bytes of fd's file and
  // makes the file at least that long (fallocate); -1 with EOPNOTSUPP where
  // the file system or the system cannot.
  virtual int reserve(int fd, off_t bytes);
  virtual int ftruncate(int fd, off_t length);
  virtual int syncfs(int fd);  // every file of fd's file system; sync() where there is no syncfs
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int link(const char* from, const char* to);
  virtual int unlink(const char* path);

  // The machine's own file system, which the programs use.
  static FileSystem& machine();
};

}  // namespace zendrel
