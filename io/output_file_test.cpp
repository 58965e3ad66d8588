// Output files that appear whole or not at all, replace only files of their
// own kind, and keep what the target was: its mode, its owner, its links.
#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "io/interrupt.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using Entries = std::set<std::string>;
using Call = testing::FailingFileSystem::Call;

// Test files: those that begin with "TEST".
const OutputKind kTestKind = {"a test file", [](std::istream& existing) {
                                char start[4] = {};
                                existing.read(start, 4);
                                return std::string(start, 4) == "TEST";
                              }};

struct stat infoOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

unsigned modeOf(const std::string& path) { return infoOf(path).st_mode & 07777; }

Status writeAndCommit(const std::string& path, const std::string& bytes,
                      FileSystem& fileSystem = FileSystem::machine()) {
  OutputFile file(fileSystem);
  Status status = file.create(path, kTestKind, "test file");
  if (status.isOk()) status = file.reserve(bytes.size());
  if (status.isOk()) status = file.write(bytes.data(), bytes.size());
  return status.isOk() ? file.commit() : status;
}

TEST(OutputFileTest, NewFileAppearsOnCommitWithUmaskedMode) {
  for (const auto& [mask, mode] : {std::pair{027u, 0640u}, {022u, 0644u}, {0u, 0666u}}) {
    TempDir dir;
    const mode_t old = ::umask(mask);
    {
      OutputFile file;
      ASSERT_TRUE(file.create(dir / "out", kTestKind, "test file").isOk());
      ASSERT_TRUE(file.write("TEST", 4).isOk());
      EXPECT_FALSE(fs::exists(dir / "out"));
      ASSERT_TRUE(file.commit().isOk());
    }
    ::umask(old);
    EXPECT_EQ(readFile(dir / "out"), "TEST");
    EXPECT_EQ(modeOf(dir / "out"), mode);
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

TEST(OutputFileTest, ExistingFileKeepsItsModeAndIsReplacedWhole) {
  for (unsigned mode : {0604u, 0755u, 0600u}) {
    TempDir dir;
    writeFile(dir / "out", "TEST: a much longer earlier file");
    fs::permissions(dir / "out", fs::perms(mode));
    ASSERT_TRUE(writeAndCommit(dir / "out", "TEST").isOk());
    EXPECT_EQ(readFile(dir / "out"), "TEST");
    EXPECT_EQ(modeOf(dir / "out"), mode);
  }
}

// Only an empty file or one of the kind being written is replaced; any other
// is left as it is, and nothing is created beside it.
TEST(OutputFileTest, OnlyFilesOfTheKindAreReplaced) {
  struct Case {
    std::string earlier;
    bool replaced;
  };
  for (const Case& c :
       {Case{"", true}, Case{"TEST old", true}, Case{"TES", false}, Case{"sprite bytes", false}}) {
    TempDir dir;
    writeFile(dir / "out", c.earlier);
    const Status status = writeAndCommit(dir / "out", "TEST new");
    EXPECT_EQ(status.code(), c.replaced ? Status::Code::Ok : Status::Code::WrongKind) << c.earlier;
    EXPECT_EQ(readFile(dir / "out"), c.replaced ? "TEST new" : c.earlier);
    if (!c.replaced) {
      EXPECT_EQ(status.line(),
                "Will not replace " + (dir / "out") + ": it is not a test file (remove it first)");
    }
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

TEST(OutputFileTest, UncommittedFileLeavesNothingBehind) {
  TempDir dir;
  writeFile(dir / "out", "TEST earlier");
  {
    OutputFile file;
    ASSERT_TRUE(file.create(dir / "out", kTestKind, "test file").isOk());
    ASSERT_TRUE(file.write("abandoned", 9).isOk());
  }
  EXPECT_EQ(readFile(dir / "out"), "TEST earlier");
  EXPECT_EQ(dir.entries(), Entries{"out"});
}

TEST(OutputFileTest, SymbolicLinksAreWrittenThrough) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  writeFile(dir / "sub/real", "TEST earlier");
  fs::permissions(dir / "sub/real", fs::perms(0640));
  fs::create_symlink("sub/real", dir / "link");
  fs::create_symlink("missing", dir / "sub/dangling");
  ASSERT_TRUE(writeAndCommit(dir / "link", "TEST through").isOk());
  ASSERT_TRUE(writeAndCommit(dir / "sub/dangling", "TEST created").isOk());
  EXPECT_EQ(fs::read_symlink(dir / "link"), "sub/real");
  EXPECT_EQ(readFile(dir / "sub/real"), "TEST through");
  EXPECT_EQ(modeOf(dir / "sub/real"), 0640u);
  EXPECT_EQ(fs::read_symlink(dir / "sub/dangling"), "missing");
  EXPECT_EQ(readFile(dir / "sub/missing"), "TEST created");
  EXPECT_EQ(dir.entries(), (Entries{"sub", "link"}));
  EXPECT_EQ(testing::entriesOf(dir / "sub"), (Entries{"real", "dangling", "missing"}));
}

TEST(OutputFileTest, CreateFailsWhereAPlainCreateWould) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  fs::create_symlink("loop", dir / "loop");
  for (const std::string& path :
       {std::string(), dir / "missing/out", dir / "sub", dir / "sub/", dir / "loop"}) {
    OutputFile file;
    EXPECT_EQ(file.create(path, kTestKind, "test file").code(), Status::Code::IoError) << path;
  }
  EXPECT_EQ(dir.entries(), (Entries{"sub", "loop"}));
}

TEST(OutputFileTest, DevicesAreWrittenInPlace) {
  EXPECT_TRUE(writeAndCommit("/dev/null", "discarded").isOk());
  const Status full = writeAndCommit("/dev/full", "no room");
  EXPECT_EQ(full.code(), Status::Code::IoError);
  EXPECT_EQ(full.detail(), "No space left on device");
}

// A FIFO, and a FIFO reached through /proc/self/fd, are written in place,
// whatever their names say; the kernel, not the program, resolves the link.
TEST(OutputFileTest, PipesAreWrittenInPlace) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (bool throughFd : {false, true}) {
    std::string got;
    std::thread reader([&] { got = readFile(dir / "fifo"); });
    const int fd = throughFd ? ::open((dir / "fifo").c_str(), O_WRONLY | O_CLOEXEC) : -1;
    const std::string path = throughFd ? "/proc/self/fd/" + std::to_string(fd) : dir / "fifo";
    EXPECT_TRUE(writeAndCommit(path, "TEST through the pipe").isOk()) << path;
    if (fd >= 0) ::close(fd);
    reader.join();
    EXPECT_EQ(got, "TEST through the pipe") << path;
  }
  EXPECT_EQ(dir.entries(), Entries{"fifo"});
}

// A file that was deleted while still open is reached only through its
// descriptor: it is written in place, never as a new file "name (deleted)".
TEST(OutputFileTest, DeletedFileBehindItsDescriptorIsWrittenInPlace) {
  TempDir dir;
  const int fd = ::open((dir / "gone").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::unlink((dir / "gone").c_str()), 0);
  EXPECT_TRUE(writeAndCommit("/proc/self/fd/" + std::to_string(fd), "TEST in place").isOk());
  char got[32] = {};
  EXPECT_EQ(::pread(fd, got, sizeof got, 0), 13);
  EXPECT_EQ(std::string(got), "TEST in place");
  ::close(fd);
  EXPECT_TRUE(dir.entries().empty());
}

// Root may give the file back to its owner; the set-user-ID bit goes with it.
TEST(OutputFileTest, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  writeFile(dir / "out", "TEST earlier");
  ASSERT_EQ(::chown((dir / "out").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod((dir / "out").c_str(), 04755), 0);
  ASSERT_TRUE(writeAndCommit(dir / "out", "TEST new").isOk());
  const struct stat info = infoOf(dir / "out");
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 04755u);
}

// Where the system does not let the owner be kept, the set-user-ID and
// set-group-ID bits are dropped rather than handed to a new owner.
TEST(OutputFileTest, SetIdBitsAreDroppedWhenTheOwnerCannotBeKept) {
  TempDir dir;
  writeFile(dir / "out", "TEST earlier");
  ASSERT_EQ(::chmod((dir / "out").c_str(), 06755), 0);
  testing::FailingFileSystem refusing(Call::Fchown, EPERM);
  ASSERT_TRUE(writeAndCommit(dir / "out", "TEST new", refusing).isOk());
  EXPECT_EQ(modeOf(dir / "out"), 0755u);
  EXPECT_EQ(readFile(dir / "out"), "TEST new");
}

// The kernel's protection of symbolic links in sticky directories holds for
// the program as for a plain open: a link owned by another user in a
// world-writable sticky directory is not followed.
TEST(OutputFileTest, ProtectedSymbolicLinksAreNotFollowed) {
  if (::geteuid() != 0 || readFile("/proc/sys/fs/protected_symlinks") != "1\n") {
    GTEST_SKIP() << "needs root and fs.protected_symlinks = 1";
  }
  TempDir dir;
  fs::create_directory(dir / "sticky");
  fs::permissions(dir / "sticky", fs::perms(01777));
  writeFile(dir / "victim", "TEST someone else's");
  fs::create_symlink(dir / "victim", dir / "sticky/link");
  ASSERT_EQ(::lchown((dir / "sticky/link").c_str(), 65534, 65534), 0);
  const Status status = writeAndCommit(dir / "sticky/link", "TEST new");
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(), "Permission denied");
  EXPECT_EQ(readFile(dir / "victim"), "TEST someone else's");
  EXPECT_EQ(testing::entriesOf(dir / "sticky"), Entries{"link"});
}

// Whichever call fails, the failure comes back with the system's reason, the
// earlier target keeps its contents and no temporary file stays behind.
TEST(OutputFileTest, EveryFailingCallLeavesTheTargetAlone) {
  struct Case {
    Call call;
    int error;
    std::string detail;
  };
  const Case cases[] = {
      {Call::Mkostemp, EACCES, "Permission denied"},
      {Call::Fchmod, EPERM, "Operation not permitted"},
      {Call::Reserve, ENOSPC, "No space left on device"},
      {Call::Write, ENOSPC, "No space left on device"},
      {Call::Close, EIO, "Input/output error"},
      {Call::Rename, EXDEV, "Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    TempDir dir;
    writeFile(dir / "out", "TEST earlier");
    testing::FailingFileSystem failing(c.call, c.error);
    const Status status = writeAndCommit(dir / "out", "TEST new", failing);
    EXPECT_EQ(status.code(), Status::Code::IoError);
    EXPECT_EQ(status.detail(), c.detail);
    EXPECT_EQ(readFile(dir / "out"), "TEST earlier");
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

// The machine's file system, keeping a word for each call that flushes,
// closes or renames: what it did to which file ("fsync file", "close folder",
// "writeback file 0 +4194304").
class RecordingFileSystem : public FileSystem {
 public:
  int open(const char* path, int flags) override {
    const int fd = FileSystem::open(path, flags);
    if ((flags & O_DIRECTORY) != 0) folder_ = fd;
    return fd;
  }
  int mkostemp(char* pathTemplate, int flags) override {
    file_ = FileSystem::mkostemp(pathTemplate, flags);
    return file_;
  }
  int fsync(int fd) override {
    calls.push_back("fsync " + nameOf(fd));
    if (failFolder_ && fd == folder_) {
      errno = EIO;
      return -1;
    }
    return FileSystem::fsync(fd);
  }
  int reserve(int fd, off_t bytes) override {
    calls.push_back("reserve " + nameOf(fd) + " " + std::to_string(bytes));
    return FileSystem::reserve(fd, bytes);
  }
  int startWriteback(int fd, off_t offset, off_t bytes) override {
    calls.push_back("writeback " + nameOf(fd) + " " + std::to_string(offset) + " +" +
                    std::to_string(bytes));
    return FileSystem::startWriteback(fd, offset, bytes);
  }
  int close(int fd) override {
    if (fd == file_ || fd == folder_) calls.push_back("close " + nameOf(fd));
    if (fd == file_) file_ = -2;  // its number may come again
    if (fd == folder_) folder_ = -2;
    return FileSystem::close(fd);
  }
  int rename(const char* from, const char* to) override {
    calls.push_back("rename");
    return FileSystem::rename(from, to);
  }

  void failFolderFlush() { failFolder_ = true; }
  std::vector<std::string> calls;

 private:
  std::string nameOf(int fd) const { return fd == file_ ? "file" : fd == folder_ ? "folder" : "?"; }

  int file_ = -2;
  int folder_ = -2;
  bool failFolder_ = false;
};

// A power cut at any moment leaves the old file or the whole new one: the new
// file's bytes reach the disk before its name, and its name before the run
// says it is done. A pipe or a device has nothing to flush.
TEST(OutputFileTest, NewFileIsOnTheDiskBeforeItsNameAndItsNameBeforeTheEnd) {
  TempDir dir;
  writeFile(dir / "out", "TEST earlier");
  RecordingFileSystem recording;
  ASSERT_TRUE(writeAndCommit(dir / "out", "TEST new", recording).isOk());
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"reserve file 8", "fsync file", "close file",
                                                       "rename", "fsync folder", "close folder"}));
  RecordingFileSystem inPlace;
  ASSERT_TRUE(writeAndCommit("/dev/null", "TEST new", inPlace).isOk());
  EXPECT_EQ(inPlace.calls, std::vector<std::string>{});
}

// A large file goes to the disk as it is written, 4 MiB at a time, so that
// the flush before the rename waits for little more than the last of it. The
// system may refuse to start early: the file is then flushed whole all the same.
TEST(OutputFileTest, LargeFileStartsForTheDiskAsItIsWritten) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string bytes = "TEST" + std::string(9 * kMiB, 'x');
  const auto writeInMiB = [&](const std::string& path, FileSystem& fileSystem) {
    OutputFile file(fileSystem);
    Status status = file.create(path, kTestKind, "test file");
    for (std::size_t at = 0; status.isOk() && at < bytes.size(); at += kMiB) {
      status = file.write(bytes.data() + at, std::min(kMiB, bytes.size() - at));
    }
    return status.isOk() ? file.commit() : status;
  };
  TempDir dir;
  RecordingFileSystem recording;
  ASSERT_TRUE(writeInMiB(dir / "out", recording).isOk());
  EXPECT_EQ(recording.calls,
            (std::vector<std::string>{"writeback file 0 +4194304",
                                      "writeback file 4194304 +4194304", "fsync file", "close file",
                                      "rename", "fsync folder", "close folder"}));
  testing::FailingFileSystem refusing(Call::StartWriteback, EINVAL);
  ASSERT_TRUE(writeInMiB(dir / "refused", refusing).isOk());
  EXPECT_EQ(readFile(dir / "refused"), bytes);
  EXPECT_EQ(dir.entries(), (Entries{"out", "refused"}));
}

// The room set aside for a file is never part of it: the file holds what was
// written, whether the system set aside more room (or made the file that long
// at once, as the page's memory file system does), or none at all.
TEST(OutputFileTest, RoomSetAsideIsNeverPartOfTheFile) {
  struct Case {
    std::string name;
    std::uint64_t room;
    Call failing;
    int error;
    std::string detail;  // of the failure, or empty
  };
  const Case cases[] = {
      {"as much as written", 8, Call::None, 0, ""},
      {"more than written", 4096, Call::None, 0, ""},
      {"none where the file system cannot", 8, Call::Reserve, EOPNOTSUPP, ""},
      {"more, and the file cannot be cut back", 4096, Call::Ftruncate, EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "out", "TEST earlier");
    testing::FailingFileSystem failing(c.failing, c.error);
    OutputFile file(failing);
    ASSERT_TRUE(file.create(dir / "out", kTestKind, "test file").isOk());
    ASSERT_TRUE(file.reserve(c.room).isOk());
    ASSERT_TRUE(file.write("TEST new", 8).isOk());
    EXPECT_EQ(file.commit().detail(), c.detail);
    EXPECT_EQ(readFile(dir / "out"), c.detail.empty() ? "TEST new" : "TEST earlier");
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

// When the folder cannot be flushed the new file is in place, and the failure
// says so.
TEST(OutputFileTest, AFolderThatCannotBeFlushedIsReported) {
  TempDir dir;
  writeFile(dir / "out", "TEST earlier");
  RecordingFileSystem failing;
  failing.failFolderFlush();
  const Status status = writeAndCommit(dir / "out", "TEST new", failing);
  EXPECT_EQ(status.line(), "Could not write test file: " + (dir / "out") +
                               ": Input/output error; the new file is in place, but may not "
                               "survive a power cut");
  EXPECT_EQ(readFile(dir / "out"), "TEST new");
  EXPECT_EQ(dir.entries(), Entries{"out"});
}

// A write that fails once keeps failing: nothing after it reaches the file.
TEST(OutputFileTest, WritesAfterAFailureFailTheSameWay) {
  OutputFile file;
  ASSERT_TRUE(file.create("/dev/full", kTestKind, "test file").isOk());
  EXPECT_EQ(file.write("a", 1).detail(), "No space left on device");
  EXPECT_EQ(file.write("b", 1).detail(), "No space left on device");
  EXPECT_EQ(file.commit().detail(), "No space left on device");
}

// The machine's file system, but for one call on the temporary file that
// raises a signal at the worst moment: just before or just after the call
// itself, which may also fail.
class RaisingFileSystem : public testing::FailingFileSystem {
 public:
  RaisingFileSystem(Call call, bool after, int signal, Call failing)
      : FailingFileSystem(failing, EXDEV), call_(call), after_(after), signal_(signal) {}

  int mkostemp(char* pathTemplate, int flags) override {
    temporary_ = FailingFileSystem::mkostemp(pathTemplate, flags);
    return temporary_;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return around(Call::Write, [&] { return FailingFileSystem::write(fd, data, size); });
  }
  int close(int fd) override {
    if (fd != temporary_) return FailingFileSystem::close(fd);  // a probe of the target
    return around(Call::Close, [&] { return FailingFileSystem::close(fd); });
  }
  int rename(const char* from, const char* to) override {
    return around(Call::Rename, [&] { return FailingFileSystem::rename(from, to); });
  }
  int unlink(const char* path) override {
    return around(Call::Unlink, [&] { return FailingFileSystem::unlink(path); });
  }

 private:
  template <typename Body>
  auto around(Call call, Body body) -> decltype(body()) {
    if (call == call_ && !after_) raise();
    const auto result = body();
    if (call == call_ && after_) raise();
    return result;
  }

  void raise() const { ASSERT_EQ(::raise(signal_), 0); }

  int temporary_ = -1;
  Call call_;
  bool after_;
  int signal_;
};

// A signal at any moment of writing and committing ends the program with
// 128 + n and the earlier file as it was, or, once the new file has replaced
// it, with 0; never 128 + n with the new file, never with a temporary file
// left behind.
TEST(OutputFileDeathTest, ExitStatusAlwaysTellsWhichFileIsThere) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    Call raisedIn;
    bool after;
    Call failing;  // Call::None for none
    int status;
    std::string contents;
  };
  const Case cases[] = {
      {Call::Write, false, Call::None, 128 + SIGINT, "TEST earlier"},
      {Call::Close, false, Call::None, 0, "TEST new"},
      {Call::Rename, false, Call::None, 0, "TEST new"},
      {Call::Rename, true, Call::None, 0, "TEST new"},
      {Call::Rename, false, Call::Rename, 128 + SIGINT, "TEST earlier"},
      {Call::Unlink, false, Call::Rename, 128 + SIGINT, "TEST earlier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.raisedIn) << (c.after ? " after" : ""));
    TempDir dir;
    writeFile(dir / "out", "TEST earlier");
    EXPECT_EXIT(
        {
          installSignalHandlers();
          RaisingFileSystem raising(c.raisedIn, c.after, SIGINT, c.failing);
          const Status status = writeAndCommit(dir / "out", "TEST new", raising);
          std::_Exit(status.isOk() ? 0 : 1);
        },
        ::testing::ExitedWithCode(c.status), "");
    EXPECT_EQ(readFile(dir / "out"), c.contents);
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

// The machine's file system, but for renames onto one name and, when asked,
// every hard link: both fail.
class FailingRenameOnto : public FileSystem {
 public:
  FailingRenameOnto(std::string target, bool linksFail)
      : target_(std::move(target)), linksFail_(linksFail) {}
  int rename(const char* from, const char* to) override {
    if (to != target_) return FileSystem::rename(from, to);
    errno = EIO;
    return -1;
  }
  int link(const char* from, const char* to) override {
    if (!linksFail_) return FileSystem::link(from, to);
    errno = EPERM;
    return -1;
  }

 private:
  std::string target_;
  bool linksFail_;
};

// Writes "TEST new a" and "TEST new b" into a and b and puts them in place
// together.
Status writeTogether(const TempDir& dir, FileSystem& fileSystem) {
  OutputFile a(fileSystem);
  OutputFile b(fileSystem);
  Status status = a.create(dir / "a", kTestKind, "test file");
  if (status.isOk()) status = b.create(dir / "b", kTestKind, "test file");
  if (status.isOk()) status = a.write("TEST new a", 10);
  if (status.isOk()) status = b.write("TEST new b", 10);
  if (status.isOk()) status = a.finish();
  if (status.isOk()) status = b.finish();
  return status.isOk() ? OutputFile::placeTogether(a, b) : status;
}

// Two files that go together are both new or both as they were, when the
// second cannot be renamed: the first's old file is put back, or a first
// file that did not exist removed. Only a file system without hard links
// leaves the first new, and the message says so.
TEST(OutputFileTest, TwoFilesAppearTogetherOrNeither) {
  struct Case {
    const char* name;
    bool firstExisted;
    bool renameFails;
    bool linksFail;
    Entries entries;
    std::string a;  // what a holds afterwards; "" where it is absent
    std::string line;
  };
  const Case cases[] = {
      {"both placed", true, false, false, {"a", "b"}, "TEST new a", ""},
      {"both placed, no links", true, false, true, {"a", "b"}, "TEST new a", ""},
      {"both placed, a new", false, false, false, {"a", "b"}, "TEST new a", ""},
      {"a put back", true, true, false, {"a", "b"}, "TEST old a", "Could not write test file: "},
      {"a removed", false, true, false, {"b"}, "", "Could not write test file: "},
      {"a left new",
       true,
       true,
       true,
       {"a", "b"},
       "TEST new a",
       "; test file <dir>/a was written all the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.firstExisted) writeFile(dir / "a", "TEST old a");
    writeFile(dir / "b", "TEST old b");
    FailingRenameOnto failing(c.renameFails ? dir / "b" : "", c.linksFail);
    const Status status = writeTogether(dir, failing);
    EXPECT_EQ(status.isOk(), !c.renameFails);
    EXPECT_EQ(dir.entries(), c.entries);
    EXPECT_EQ(c.entries.count("a") == 1 ? readFile(dir / "a") : "", c.a);
    EXPECT_EQ(readFile(dir / "b"), c.renameFails ? "TEST old b" : "TEST new b");
    std::string line = c.line;
    if (const auto at = line.find("<dir>"); at != std::string::npos) {
      line.replace(at, 5, std::string(dir.path()));
    }
    EXPECT_NE(status.line().find(line), std::string::npos) << status.line();
  }
}

// mkostemp as it behaves where its clock is coarse (in the browser): within
// one tick every call draws the same random part, and gives up when that name
// is taken.
class CoarseClockFileSystem : public FileSystem {
 public:
  int mkostemp(char* pathTemplate, int flags) override {
    std::string path(pathTemplate);
    path.replace(path.size() - 6, 6, "AAAAAA");
    const int fd = ::open(path.c_str(), flags | O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) std::copy(path.begin(), path.end(), pathTemplate);
    return fd;
  }
};

TEST(OutputFileTest, TwoFilesInOneFolderGetTemporaryNamesOfTheirOwn) {
  TempDir dir;
  CoarseClockFileSystem coarse;
  const Status status = writeTogether(dir, coarse);
  EXPECT_TRUE(status.isOk()) << status.line();
  EXPECT_EQ(dir.entries(), (Entries{"a", "b"}));
}

// Once some of a run's files are in place, a request to stop ends it with
// status 1 and a line naming the last one written, not with 128 + n, which
// says that nothing was replaced.
TEST(OutputFileDeathTest, ARunStoppedHalfWayIsNoInterruption) {
  TempDir dir;
  EXPECT_EXIT(
      {
        installSignalHandlers();
        OutputFile first;
        Status status = first.create(dir / "first", kTestKind, "test file");
        if (status.isOk()) status = first.write("TEST", 4);
        if (status.isOk()) status = first.commit(OutputFile::Last::No);
        OutputFile second;
        if (status.isOk()) status = second.create(dir / "second", kTestKind, "test file");
        if (!status.isOk() || std::raise(SIGTERM) != 0) std::_Exit(99);
      },
      ::testing::ExitedWithCode(1),
      "^Interrupted after writing test file .*/first: the files after it were not written\n$");
  EXPECT_EQ(dir.entries(), Entries{"first"});
}

// A run that writes two files at once leaves neither temporary file behind.
TEST(OutputFileDeathTest, EveryOpenFileIsRemovedOnInterruption) {
  TempDir dir;
  EXPECT_EXIT(
      {
        installSignalHandlers();
        OutputFile a;
        OutputFile b;
        Status status = a.create(dir / "a", kTestKind, "test file");
        if (status.isOk()) status = b.create(dir / "b", kTestKind, "test file");
        if (!status.isOk() || std::raise(SIGINT) != 0) std::_Exit(99);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "^$");
  EXPECT_EQ(dir.entries(), Entries{});
}

}  // namespace
}  // namespace zendrel
