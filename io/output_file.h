// An output file that appears whole or not at all: it is written to a
// temporary file beside its target and renamed onto the target at the end.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "io/fd_streambuf.h"
#include "io/status.h"

namespace zendrel {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares to write `path`, following symbolic links to the file they name:
  // creates the temporary file in the target's directory with the target's
  // permission bits, or 0666 less the umask for a new file. False, with
  // nothing created, where a plain create of `path` would fail too: a missing
  // or unwritable directory, a target that is a directory or not writable.
  // A target that exists but is no regular file (a device, a pipe) is opened
  // and written in place instead.
  bool create(const std::string& path);

  // Where the contents go, between create() and commit().
  std::ostream& stream() { return *stream_; }

  // Closes the temporary file and renames it onto the target. IoError with
  // the system's reason when a write, the close or the rename failed; the
  // temporary file is then gone and the target as it was.
  Status commit();

 private:
  bool openTemporary(const std::string& target, unsigned mode);
  void attach(int fd, const std::string& target, const std::string& temporary);
  void discard();

  std::string target_;     // the file finally written, links followed
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  std::unique_ptr<FdStreambuf> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace zendrel
