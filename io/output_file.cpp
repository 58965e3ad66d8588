// Creating, writing, committing and discarding an output file written
// through a temporary file.
#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "io/interrupt.h"

namespace zendrel {
namespace {

constexpr int kMaxLinkHops = 40;

// The file that `path` finally names once every symbolic link is followed; it
// need not exist. False for a link loop or a link that cannot be read.
bool followLinks(std::filesystem::path path, std::string& resolved) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      resolved = path.string();
      return true;
    }
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) return false;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return false;
}

// What a plain create gives a new file: 0666 less the umask.
unsigned newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string directoryOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

Status failure(int error) { return Status::ioError(std::strerror(error)); }

}  // namespace

OutputFile::~OutputFile() { discard(); }

Status OutputFile::create(const std::string& path) {
  std::string target;
  if (path.empty()) return failure(ENOENT);
  if (!followLinks(path, target)) return failure(ELOOP);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    return errno == ENOENT ? openTemporary(target, newFileMode()) : failure(errno);
  }
  if (S_ISDIR(info.st_mode)) return failure(EISDIR);
  if (::access(target.c_str(), W_OK) != 0) return failure(errno);
  if (S_ISREG(info.st_mode)) return openTemporary(target, info.st_mode & 07777);
  fd_ = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) return failure(errno);
  target_ = target;
  return Status::ok();
}

Status OutputFile::openTemporary(const std::string& target, unsigned mode) {
  std::string temporary = directoryOf(target) + "/.zendrel-XXXXXX";
  const InterruptsHeld held;  // never a temporary file the handlers do not know of
  const int fd = fs_.mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure(errno);
  if (fs_.fchmod(fd, mode) != 0) {
    const int error = errno;
    fs_.close(fd);
    ::unlink(temporary.c_str());
    return failure(error);
  }
  fd_ = fd;
  target_ = target;
  temporary_ = temporary;
  removeOnInterrupt(temporary);
  return Status::ok();
}

Status OutputFile::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (error_ == 0 && size > 0) {
    const ssize_t n = fs_.write(fd_, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      error_ = n == 0 ? EIO : errno;
    }
  }
  return error_ == 0 ? Status::ok() : failure(error_);
}

Status OutputFile::commit() {
  const InterruptsHeld held;  // renamed and forgotten, or removed: never half of it
  int error = error_;
  if (fs_.close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && !temporary_.empty() && fs_.rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    discard();
    return failure(error);
  }
  removeOnInterrupt("");
  temporary_.clear();
  return Status::ok();
}

void OutputFile::discard() {
  if (fd_ >= 0) fs_.close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    removeOnInterrupt("");
    ::unlink(temporary_.c_str());
  }
  temporary_.clear();
}

}  // namespace zendrel
