// The machine's own system calls.
#include "io/file_system.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zendrel {

int FileSystem::stat(const char* path, struct stat* info) { return ::stat(path, info); }

int FileSystem::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

int FileSystem::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }

ssize_t FileSystem::readlink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}

int FileSystem::open(const char* path, int flags) { return ::open(path, flags); }

int FileSystem::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int FileSystem::mkostemp(char* pathTemplate, int flags) { return ::mkostemp(pathTemplate, flags); }

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileSystem::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int FileSystem::fsync(int fd) { return ::fsync(fd); }

int FileSystem::startWriteback(int fd, off_t offset, off_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // SYNC_FILE_RANGE_WRITE only starts writeback of the range and returns without waiting for it.
  return ::sync_file_range(fd, offset, bytes, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)bytes;
  return 0;
#endif
}

// On Linux, fallocate with mode 0 sets the room aside and also extends the file size to `bytes`
// when the file is shorter.
int FileSystem::reserve(int fd, off_t bytes) {
#if defined(__EMSCRIPTEN__)
  // Its memory file system takes the whole length at once.
  errno = ::posix_fallocate(fd, 0, bytes);
  // posix_fallocate returns its error number instead of setting errno. Storing it in errno keeps
  // the -1-and-errno rule of the other calls.
  return errno == 0 ? 0 : -1;
#elif defined(__linux__)
  // Not posix_fallocate, which writes the room full where the file system
  // cannot set it aside.
  return ::fallocate(fd, 0, 0, bytes);
#else
  (void)fd;
  (void)bytes;
  // Callers see this the same way as a Linux file system that refuses fallocate with EOPNOTSUPP.
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int FileSystem::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int FileSystem::close(int fd) { return ::close(fd); }

// std::rename is the C library's rename, which on POSIX replaces an existing `to` in one step.
int FileSystem::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileSystem::syncfs(int fd) {
#ifdef __linux__
  return ::syncfs(fd);
#else
  (void)fd;
  ::sync();
  // sync() reports no error, so 0 is returned. It flushes every file system, not only fd's.
  return 0;
#endif
}

int FileSystem::link(const char* from, const char* to) { return ::link(from, to); }

int FileSystem::unlink(const char* path) { return ::unlink(path); }

// A function-local static, made on the first call and shared by every caller; since C++11 its
// initialization is thread-safe.
FileSystem& FileSystem::machine() {
  static FileSystem fileSystem;
  return fileSystem;
}

}  // namespace zendrel
