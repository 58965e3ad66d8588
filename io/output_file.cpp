// Creating, writing, committing and discarding an output file written
// through a temporary file.
#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "io/interrupt.h"

namespace zendrel {
namespace {

constexpr int kMaxLinkHops = 40;

// The file that `path` finally names once every symbolic link is followed; it
// need not exist. The errno that stops it (ELOOP for a link loop), or 0.
int followLinks(std::filesystem::path path, std::string& resolved, FileSystem& fs) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (fs.lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      info.st_mode = 0;  // a file yet to be made
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = path.string();
      return 0;
    }
    std::array<char, PATH_MAX> text{};
    const ssize_t length = fs.readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) == text.size()) return ENAMETOOLONG;
    const std::filesystem::path link(std::string(text.data(), static_cast<std::size_t>(length)));
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return ELOOP;
}

// What a plain create gives a new file: 0666 less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string directoryOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

Status failure(int error) { return Status::ioError(std::strerror(error)); }

// Asks the kernel whether a plain open of `path` for writing, neither
// creating nor truncating it, would be allowed: the errno that refuses it, or
// 0. A missing file is allowed; it will be created.
int refusalToWrite(const std::string& path, FileSystem& fs) {
  const int fd = fs.open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  fs.close(fd);
  return 0;
}

// Ok when the regular file `path` may be replaced by a file of `kind`.
Status checkKind(const std::string& path, const struct stat& info, const OutputKind& kind) {
  if (info.st_size == 0) return Status::ok();
  std::ifstream existing(path, std::ios::binary);
  if (!existing.is_open()) {
    return Status::wrongKind("it cannot be read to tell whether it is " + kind.name +
                             " (remove it first)");
  }
  if (kind.holds(existing)) return Status::ok();
  for (const OutputKind::Refused& other : kind.refused) {
    existing.clear();
    existing.seekg(0);
    if (other.holds(existing)) return Status::wrongKind(other.why);
  }
  return Status::wrongKind("it is not " + kind.name + " (remove it first)");
}

// Whether `name` leads to the file `info` describes.
bool leadsTo(const std::string& name, const struct stat& info, FileSystem& fs) {
  struct stat named {};
  return fs.stat(name.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
         named.st_ino == info.st_ino;
}

}  // namespace

std::optional<std::string> namedTarget(const std::string& path, FileSystem& fileSystem) {
  std::string target;
  struct stat info {};
  const bool exists = fileSystem.stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return std::nullopt;
  if (followLinks(path, target, fileSystem) != 0) return path;
  if (exists && !leadsTo(target, info, fileSystem)) return std::nullopt;
  return target;
}

OutputFile::~OutputFile() { discard(); }

Status OutputFile::create(const std::string& path, const OutputKind& kind, std::string_view what) {
  path_ = path;
  what_ = what;
  Status status = createAt(path, kind);
  return std::move(status.about(path, what, "create"));
}

Status OutputFile::createAt(const std::string& path, const OutputKind& kind) {
  struct stat info {};
  if (path.empty()) return failure(ENOENT);
  if (fs_.stat(path.c_str(), &info) != 0) return errno == ENOENT ? createNew(path) : failure(errno);
  if (S_ISDIR(info.st_mode)) return failure(EISDIR);
  if (!S_ISREG(info.st_mode)) return openInPlace(path);
  if (const int refusal = refusalToWrite(path, fs_); refusal != 0) return failure(refusal);
  Status status = checkKind(path, info, kind);
  return status.isOk() ? replace(path, info) : status;
}

Status OutputFile::createNew(const std::string& path) {
  std::string target;
  if (const int refusal = refusalToWrite(path, fs_); refusal != 0) return failure(refusal);
  if (const int error = followLinks(path, target, fs_); error != 0) return failure(error);
  mode_ = newFileMode();
  return openTemporary(target);
}

Status OutputFile::replace(const std::string& path, const struct stat& info) {
  std::string target;
  if (const int error = followLinks(path, target, fs_); error != 0) return failure(error);
  if (!leadsTo(target, info, fs_)) return openInPlace(path);  // no name leads to the file any more
  keepOwner_ = true;
  owner_ = info.st_uid;
  group_ = info.st_gid;
  mode_ = info.st_mode & 07777;
  return openTemporary(target);
}

Status OutputFile::openInPlace(const std::string& path) {
  fd_ = fs_.open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return failure(errno);
  target_ = path;
  return Status::ok();
}

Status OutputFile::openTemporary(const std::string& target) {
  // Each temporary file's name has a number of its own before the random
  // part: where the clock that the random part comes from is coarse (in the
  // browser, a millisecond), two files made within one tick would otherwise
  // draw the same names until mkostemp gives up.
  static std::atomic<unsigned> made{0};
  std::string temporary =
      directoryOf(target) + "/.zendrel-" + std::to_string(made.fetch_add(1)) + "-XXXXXX";
  const InterruptsHeld held;  // never a temporary file the handlers do not know of
  const int fd = fs_.mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure(errno);
  fd_ = fd;
  target_ = target;
  temporary_ = temporary;
  removeOnInterrupt(temporary);
  return Status::ok();
}

Status OutputFile::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  const std::size_t given = size;
  while (error_ == 0 && size > 0) {
    const ssize_t n = fs_.write(fd_, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      error_ = n == 0 ? EIO : errno;
    }
  }
  if (error_ != 0) return std::move(failure(error_).about(path_, what_, "write"));
  written_ += static_cast<off_t>(given);
  if (!temporary_.empty() && written_ - writtenBack_ >= kWritebackStep) {
    // Only a request: a refusal leaves the bytes to the flush in finish().
    fs_.startWriteback(fd_, writtenBack_, written_ - writtenBack_);
    writtenBack_ = written_;
  }
  return Status::ok();
}

Status OutputFile::reserve(std::uint64_t bytes) {
  if (error_ != 0) return std::move(failure(error_).about(path_, what_, "write"));
  if (temporary_.empty() || written_ > 0 || bytes == 0 ||
      bytes > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return Status::ok();
  }
  if (fs_.reserve(fd_, static_cast<off_t>(bytes)) == 0) {
    reserved_ = static_cast<off_t>(bytes);
  } else if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    error_ = errno;
    return std::move(failure(error_).about(path_, what_, "write"));
  }
  return Status::ok();
}

// Set once the writing is done: a write by anyone but root would clear the
// set-user-ID and set-group-ID bits again.
Status OutputFile::settleOwnerAndMode() {
  mode_t mode = mode_;
  if (keepOwner_ && fs_.fchown(fd_, owner_, group_) != 0) mode &= ~mode_t{S_ISUID | S_ISGID};
  return fs_.fchmod(fd_, mode) == 0 ? Status::ok() : failure(errno);
}

Status OutputFile::commit(Last last, Folder folder) {
  const InterruptsHeld held;  // renamed and complete, or removed: never half of it
  const Status status = finish();
  return status.isOk() ? place(last, folder) : status;
}

Status OutputFile::finish(Data data) {
  const InterruptsHeld held;
  const bool replacing = !temporary_.empty();  // else written in place, a pipe or a device
  Status status = error_ == 0 ? Status::ok() : failure(error_);
  // Room set aside for more than was written leaves no bytes in the file.
  if (status.isOk() && written_ < reserved_ && fs_.ftruncate(fd_, written_) != 0) {
    status = failure(errno);
  }
  if (status.isOk() && replacing) status = settleOwnerAndMode();
  // The bytes reach the disk before the name does, on every file system.
  if (status.isOk() && replacing && data == Data::Flush && fs_.fsync(fd_) != 0) {
    status = failure(errno);
  }
  if (fs_.close(fd_) != 0 && status.isOk()) status = failure(errno);
  fd_ = -1;
  if (status.isOk() && replacing) {
    if (const int refusal = refusalToWrite(path_, fs_); refusal != 0) status = failure(refusal);
  }
  if (!status.isOk()) discard();
  return std::move(status.about(path_, what_, "write"));
}

Status OutputFile::place(Last last, Folder folder) {
  const InterruptsHeld held;
  const bool replacing = !temporary_.empty();
  Status status = moveOntoTarget();
  if (!status.isOk()) return std::move(status.about(path_, what_, "write"));
  if (last == Last::Yes) completeRun();
  if (last == Last::No) partlyDone(writtenLine("the files after it were not written"));
  if (replacing && folder == Folder::Flush) status = syncFolder();
  return std::move(status.about(path_, what_, "write"));
}

Status OutputFile::placeTogether(OutputFile& first, OutputFile& second) {
  const InterruptsHeld held;
  const bool firstReplacing = !first.temporary_.empty();
  const bool secondReplacing = !second.temporary_.empty();
  // The first target's old file, by a second name until the second is in
  // place (signals are held meanwhile); empty where it cannot be kept so.
  std::string kept = firstReplacing ? first.temporary_ + "-old" : "";
  bool firstIsNew = false;  // no old file to put back: the new one is removed
  if (!kept.empty() && first.fs_.link(first.target_.c_str(), kept.c_str()) != 0) {
    firstIsNew = errno == ENOENT;
    kept.clear();
  }
  Status status = first.moveOntoTarget();
  if (!status.isOk()) {
    second.discard();
    if (!kept.empty()) first.fs_.unlink(kept.c_str());
    status.about(first.path_, first.what_, "write");
    return status;
  }
  status = second.moveOntoTarget();
  const bool undone = !status.isOk() && first.putBack(kept, firstIsNew);
  if (!kept.empty() && !undone) first.fs_.unlink(kept.c_str());
  if (!status.isOk() && !undone) {
    partlyDone(first.writtenLine(second.what_ + " " + second.path_ + " was not"));
    status = Status::ioError(status.detail() + "; " + first.what_ + " " + first.path_ +
                             " was written all the same");
  }
  if (!status.isOk()) {
    status.about(second.path_, second.what_, "write");
    return status;
  }
  completeRun();
  // One flush of a folder covers both renames when they share it.
  const bool sameFolder = directoryOf(first.target_) == directoryOf(second.target_);
  if (firstReplacing) status = first.syncFolder().about(first.path_, first.what_, "write");
  if (status.isOk() && secondReplacing && !(firstReplacing && sameFolder)) {
    status = second.syncFolder().about(second.path_, second.what_, "write");
  }
  return status;
}

// Renames the temporary file onto the target; a file written in place has
// nothing to rename. When the rename fails, the temporary file is removed.
Status OutputFile::moveOntoTarget() {
  if (temporary_.empty()) return Status::ok();
  if (fs_.rename(temporary_.c_str(), target_.c_str()) != 0) {
    Status status = failure(errno);
    discard();
    return status;
  }
  keepOnInterrupt(temporary_);
  temporary_.clear();
  return Status::ok();
}

// Undoes moveOntoTarget() when the file that goes with it failed: the old
// file, kept by the name `kept`, goes back; a target that did not exist is
// removed. False when neither can be done.
bool OutputFile::putBack(const std::string& kept, bool targetWasNew) {
  if (!kept.empty()) return fs_.rename(kept.c_str(), target_.c_str()) == 0;
  return targetWasNew && fs_.unlink(target_.c_str()) == 0;
}

std::string OutputFile::writtenLine(const std::string& rest) const {
  return "Interrupted after writing " + what_ + " " + path_ + ": " + rest;
}

// Flushes the target's folder, so that the rename reaches the disk. A file
// system whose folders cannot be flushed has nothing to flush.
Status OutputFile::syncFolder() {
  const int folder = fs_.open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = folder < 0 ? errno : 0;
  if (folder >= 0 && fs_.fsync(folder) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  if (folder >= 0) fs_.close(folder);
  if (error == 0) return Status::ok();
  return Status::ioError(std::string(std::strerror(error)) +
                         "; the new file is in place, but may not survive a power cut");
}

void OutputFile::discard() {
  const InterruptsHeld held;  // removed and forgotten together
  if (fd_ >= 0) fs_.close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) fs_.unlink(temporary_.c_str());
  keepOnInterrupt(temporary_);
  temporary_.clear();
}

}  // namespace zendrel
