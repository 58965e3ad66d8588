// An output file that appears whole or not at all: it is written to a
// temporary file beside its target and renamed onto the target at the end.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "io/byte_sink.h"
#include "io/file_system.h"

namespace zendrel {

// The kind of file a program writes, so that an argument typed in the wrong
// place never destroys a file of another kind.
struct OutputKind {
  using Test = std::function<bool(std::istream& existing)>;

  // A kind of file that is not to be replaced, and what to say of it: a file
  // the program reads, found where it writes ("it is a sprite file; are the
  // arguments the wrong way round?").
  struct Refused {
    Test holds;
    std::string why;
  };

  std::string name;  // "an image file", for messages: "it is not an image file"
  // True when `existing`, a non-empty regular file, is of this kind. It reads
  // only as much as the kind needs.
  Test holds;
  // Looked at in turn when `existing` is not of this kind; the first that
  // holds says why it is not replaced.
  std::vector<Refused> refused = {};
};

// A file the program reads, `name` ("a sprite file"), found where it writes:
// the arguments typed the wrong way round, which it says.
inline OutputKind::Refused inputFound(OutputKind::Test holds, std::string_view name) {
  return {std::move(holds),
          "it is " + std::string(name) + "; are the arguments the wrong way round?"};
}

// The name of the file that writing `path` replaces or creates, every
// symbolic link followed; nothing when the bytes go in place (an existing
// target that is no regular file, or a file no name leads to any more).
std::optional<std::string> namedTarget(const std::string& path,
                                       FileSystem& fileSystem = FileSystem::machine());

class OutputFile : public ByteSink {
 public:
  // Reaches the disk through `fileSystem`, which tests replace to make its
  // calls fail.
  explicit OutputFile(FileSystem& fileSystem = FileSystem::machine()) : fs_(fileSystem) {}
  ~OutputFile() override;  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares to write `path`, a file of `kind` that messages call `what`
  // ("image file"). Every failure, here and later, names the file. The
  // kernel resolves the path
  // first: a target that exists and is no regular file (a pipe, a socket, a
  // device, /dev/stdout in a pipeline) is opened and written in place, as is
  // a regular file that no name leads to any more (a deleted file behind
  // /proc/self/fd/N). Any other target is written to a temporary file in the
  // directory of the file the path names, symbolic links followed, which
  // replaces it on commit. IoError, with nothing created, where a plain open
  // of `path` for writing would fail too ("Could not create image file:
  // <path>"); WrongKind, with nothing read or written, when the
  // target is a regular file that is neither empty nor held by `kind`.
  Status create(const std::string& path, const OutputKind& kind, std::string_view what);

  // Between create() and commit(): appends to the file.
  Status write(const void* data, std::size_t size) override;
  // Before the first write to a temporary file: sets aside room for `bytes`
  // bytes, where the file system can (nothing is done where it cannot, or
  // when writing in place). Besides finding a full disk early, it spares the
  // page's memory file system growing the file many times over.
  Status reserve(std::uint64_t bytes) override;

  // Whether this file is the last a run writes: once it is in place, the run
  // is complete (see interrupt.h).
  enum class Last { Yes, No };

  // Whether placing the file flushes its folder now, or Later: a later file
  // of the run in the same folder flushes it, for runs that write many files
  // there (one flush of a folder covers every rename in it).
  enum class Folder { Flush, Later };

  // Gives the file the target's owner and group where the system allows it
  // (else it drops the set-user-ID and set-group-ID bits) and its permission
  // bits (0666 less the umask for a new file), flushes it to the disk, closes
  // it, checks once more that the target may be opened for writing, renames
  // it onto the target and flushes the target's folder, so that after a power
  // cut the target is whole: the old file or the new one. IoError with the
  // system's reason when any of it failed: the temporary file is then gone
  // and the target as it was; only when the folder could not be flushed is
  // the new file in place, and the detail says so.
  Status commit(Last last = Last::Yes, Folder folder = Folder::Flush);

  // commit() in two steps, for files that appear together: finish() does
  // all of it but the rename, which place() does. Call finish() for every
  // file, then place() for each while signals are held (InterruptsHeld):
  // only a rename is left to fail between the first file and the last.
  // Data::Unflushed leaves the bytes unflushed, for a run that flushes many
  // files at once (FileSystem::syncfs) before it places them.
  enum class Data { Flush, Unflushed };
  Status finish(Data data = Data::Flush);
  Status place(Last last = Last::Yes, Folder folder = Folder::Flush);

  // place() for two finished files that appear together: both, or neither.
  // The first target's old file is kept by a second name (a hard link) until
  // the second is in place, and put back if the second cannot be renamed.
  // Where no link can be made (a file system without them) and the second
  // fails, the first stays new, and the message says so.
  static Status placeTogether(OutputFile& first, OutputFile& second);

 private:
  Status createAt(const std::string& path, const OutputKind& kind);
  Status createNew(const std::string& path);
  Status replace(const std::string& path, const struct stat& info);
  Status openInPlace(const std::string& path);
  Status openTemporary(const std::string& target);
  Status settleOwnerAndMode();
  Status syncFolder();
  Status moveOntoTarget();
  bool putBack(const std::string& kept, bool targetWasNew);
  std::string writtenLine(const std::string& rest) const;
  void discard();

  FileSystem& fs_;
  std::string path_;       // as given
  std::string what_;       // what messages call the file
  std::string target_;     // the file finally written, links followed
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
  // Bytes written, and how many of them the system was asked to start
  // putting on the disk: each kWritebackStep written to a temporary file, so
  // that the flush before the rename waits for little more than the last.
  static constexpr off_t kWritebackStep = off_t{4} << 20;
  off_t written_ = 0;
  off_t writtenBack_ = 0;
  off_t reserved_ = 0;  // the room set aside, which the file's length may already be
  bool keepOwner_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  mode_t mode_ = 0;
};

}  // namespace zendrel
