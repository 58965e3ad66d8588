// The machine's own system calls.
#include "io/file_system.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zendrel {

int FileSystem::mkostemp(char* pathTemplate, int flags) { return ::mkostemp(pathTemplate, flags); }

ssize_t FileSystem::write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileSystem::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int FileSystem::close(int fd) { return ::close(fd); }

int FileSystem::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileSystem::unlink(const char* path) { return ::unlink(path); }

FileSystem& FileSystem::machine() {
  static FileSystem fileSystem;
  return fileSystem;
}

}  // namespace zendrel
