// A file system that fails one chosen call, for tests of the output file and
// of the programs that reach files through it.
#pragma once

#include <cerrno>

#include "io/file_system.h"

namespace zendrel::testing {

// The machine's file system, but for one call that fails with `error`.
class FailingFileSystem : public FileSystem {
 public:
  // Each value names one overridden call. None is passed by no override, so a file system built
  // with None fails nothing and behaves as the machine's.
  enum class Call {
    None,
    Stat,
    Lstat,
    Readlink,
    Open,
    Mkdir,
    Mkostemp,
    Write,
    Fchown,
    Fchmod,
    Fsync,
    StartWriteback,
    Reserve,
    Ftruncate,
    Syncfs,
    Close,
    Rename,
    Link,
    Unlink
  };
  // Every call but None, for tables that fail each in turn.
  static constexpr Call kEveryCall[] = {
      Call::Stat,           Call::Lstat,   Call::Readlink,  Call::Open,   Call::Mkdir,
      Call::Mkostemp,       Call::Write,   Call::Fchown,    Call::Fchmod, Call::Fsync,
      Call::StartWriteback, Call::Reserve, Call::Ftruncate, Call::Syncfs, Call::Close,
      Call::Rename,         Call::Link,    Call::Unlink};

  // The choice is fixed for the object's life, and no calls are counted. With Call::Write, for
  // example, the first write and every later one return -1 with errno set to `error`.
  FailingFileSystem(Call call, int error) : call_(call), error_(error) {}

  int stat(const char* path, struct stat* info) override {
    // A failing call returns before the real call is made, so nothing on disk changes. The caller
    // sees only -1 and errno.
    return fails(Call::Stat) ? -1 : FileSystem::stat(path, info);
  }
  int lstat(const char* path, struct stat* info) override {
    return fails(Call::Lstat) ? -1 : FileSystem::lstat(path, info);
  }
  ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
    return fails(Call::Readlink) ? -1 : FileSystem::readlink(path, buffer, size);
  }
  int open(const char* path, int flags) override {
    return fails(Call::Open) ? -1 : FileSystem::open(path, flags);
  }
  int mkdir(const char* path, mode_t mode) override {
    return fails(Call::Mkdir) ? -1 : FileSystem::mkdir(path, mode);
  }
  int mkostemp(char* pathTemplate, int flags) override {
    return fails(Call::Mkostemp) ? -1 : FileSystem::mkostemp(pathTemplate, flags);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return fails(Call::Write) ? -1 : FileSystem::write(fd, data, size);
  }
  int fchown(int fd, uid_t owner, gid_t group) override {
    return fails(Call::Fchown) ? -1 : FileSystem::fchown(fd, owner, group);
  }
  int fchmod(int fd, mode_t mode) override {
    return fails(Call::Fchmod) ? -1 : FileSystem::fchmod(fd, mode);
  }
  int fsync(int fd) override { return fails(Call::Fsync) ? -1 : FileSystem::fsync(fd); }
  int startWriteback(int fd, off_t offset, off_t bytes) override {
    return fails(Call::StartWriteback) ? -1 : FileSystem::startWriteback(fd, offset, bytes);
  }
  int reserve(int fd, off_t bytes) override {
    return fails(Call::Reserve) ? -1 : FileSystem::reserve(fd, bytes);
  }
  int ftruncate(int fd, off_t length) override {
    return fails(Call::Ftruncate) ? -1 : FileSystem::ftruncate(fd, length);
  }
  int syncfs(int fd) override { return fails(Call::Syncfs) ? -1 : FileSystem::syncfs(fd); }
  int close(int fd) override {
    // Close is the only override that runs the real call before checking. The file is therefore
    // already closed when -1 is reported. errno then holds `error`, not whatever the real close
    // left.
    const int result = FileSystem::close(fd);  // the descriptor is gone either way
    return fails(Call::Close) ? -1 : result;
  }
  int rename(const char* from, const char* to) override {
    return fails(Call::Rename) ? -1 : FileSystem::rename(from, to);
  }
  int link(const char* from, const char* to) override {
    return fails(Call::Link) ? -1 : FileSystem::link(from, to);
  }
  int unlink(const char* path) override {
    return fails(Call::Unlink) ? -1 : FileSystem::unlink(path);
  }

 private:
  // errno is set only on a match, just before the -1 is returned, as a failing system call reports
  // it. Calls that pass through keep the errno of the real call.
  bool fails(Call call) const {
    if (call != call_) return false;
    errno = error_;
    return true;
  }

  // This is compared by each override's call to fails, so exactly the calls of this kind fail.
  Call call_;
  int error_;
};

}  // namespace zendrel::testing
