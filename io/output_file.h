// An output file that appears whole or not at all: it is written to a
// temporary file beside its target and renamed onto the target at the end.
#pragma once

#include <string>

#include "io/byte_sink.h"
#include "io/file_system.h"
#include "io/status.h"

namespace zendrel {

class OutputFile : public ByteSink {
 public:
  // Reaches the disk through `fileSystem`, which tests replace to make its
  // calls fail.
  explicit OutputFile(FileSystem& fileSystem = FileSystem::machine()) : fs_(fileSystem) {}
  ~OutputFile() override;  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares to write `path`, following symbolic links to the file they name:
  // creates the temporary file in the target's directory with the target's
  // permission bits, or 0666 less the umask for a new file. IoError, with
  // nothing created, where a plain create of `path` would fail too: a missing
  // or unwritable directory, a target that is a directory or not writable.
  // A target that exists but is no regular file (a device, a pipe) is opened
  // and written in place instead.
  Status create(const std::string& path);

  // Between create() and commit(): appends to the file.
  Status write(const void* data, std::size_t size) override;

  // Closes the temporary file and renames it onto the target. IoError with
  // the system's reason when a write, the close or the rename failed; the
  // temporary file is then gone and the target as it was.
  Status commit();

 private:
  Status openTemporary(const std::string& target, unsigned mode);
  void discard();

  FileSystem& fs_;
  std::string target_;     // the file finally written, links followed
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
};

}  // namespace zendrel
