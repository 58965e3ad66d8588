// Creating, committing and discarding an output file written through a
// temporary file.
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

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(const std::string& path) {
  std::string target;
  if (path.empty() || !followLinks(path, target)) return false;
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    return errno == ENOENT && openTemporary(target, newFileMode());
  }
  if (S_ISDIR(info.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
  if (S_ISREG(info.st_mode)) return openTemporary(target, info.st_mode & 07777);
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  attach(fd, target, "");
  return true;
}

bool OutputFile::openTemporary(const std::string& target, unsigned mode) {
  std::string temporary = directoryOf(target) + "/.zendrel-XXXXXX";
  const InterruptsHeld held;
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  attach(fd, target, temporary);
  removeOnInterrupt(temporary);
  return true;
}

void OutputFile::attach(int fd, const std::string& target, const std::string& temporary) {
  fd_ = fd;
  target_ = target;
  temporary_ = temporary;
  buffer_ = std::make_unique<FdStreambuf>(fd);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

Status OutputFile::commit() {
  const InterruptsHeld held;  // renamed and forgotten, or removed: never half of it
  int error = buffer_->error();
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    discard();
    return Status::ioError(std::strerror(error));
  }
  removeOnInterrupt("");
  temporary_.clear();
  return Status::ok();
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    removeOnInterrupt("");
    ::unlink(temporary_.c_str());
  }
  temporary_.clear();
}

}  // namespace zendrel
