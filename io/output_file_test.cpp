// Output files that appear whole or not at all.
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/failing_file_system.h"
#include "tests/temp_dir.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using Entries = std::set<std::string>;

unsigned modeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

Status writeAndCommit(const std::string& path, const std::string& bytes,
                      FileSystem& fileSystem = FileSystem::machine()) {
  OutputFile file(fileSystem);
  Status status = file.create(path);
  if (status.isOk()) status = file.write(bytes.data(), bytes.size());
  return status.isOk() ? file.commit() : status;
}

TEST(OutputFileTest, NewFileAppearsOnCommitWithUmaskedMode) {
  TempDir dir;
  const mode_t old = ::umask(027);
  {
    OutputFile file;
    ASSERT_TRUE(file.create(dir / "out").isOk());
    ASSERT_TRUE(file.write("data", 4).isOk());
    EXPECT_FALSE(fs::exists(dir / "out"));
    ASSERT_TRUE(file.commit().isOk());
  }
  ::umask(old);
  EXPECT_EQ(readFile(dir / "out"), "data");
  EXPECT_EQ(modeOf(dir / "out"), 0640u);
  EXPECT_EQ(dir.entries(), Entries{"out"});
}

TEST(OutputFileTest, ExistingFileKeepsItsModeAndIsReplacedWhole) {
  for (unsigned mode : {0604u, 0755u, 0600u}) {
    TempDir dir;
    writeFile(dir / "out", "a much longer earlier file");
    fs::permissions(dir / "out", fs::perms(mode));
    ASSERT_TRUE(writeAndCommit(dir / "out", "new").isOk());
    EXPECT_EQ(readFile(dir / "out"), "new");
    EXPECT_EQ(modeOf(dir / "out"), mode);
  }
}

TEST(OutputFileTest, UncommittedFileLeavesNothingBehind) {
  TempDir dir;
  writeFile(dir / "out", "earlier");
  {
    OutputFile file;
    ASSERT_TRUE(file.create(dir / "out").isOk());
    ASSERT_TRUE(file.write("abandoned", 9).isOk());
  }
  EXPECT_EQ(readFile(dir / "out"), "earlier");
  EXPECT_EQ(dir.entries(), Entries{"out"});
}

TEST(OutputFileTest, SymbolicLinksAreWrittenThrough) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  writeFile(dir / "sub/real", "earlier");
  fs::permissions(dir / "sub/real", fs::perms(0640));
  fs::create_symlink("sub/real", dir / "link");
  fs::create_symlink("missing", dir / "sub/dangling");
  ASSERT_TRUE(writeAndCommit(dir / "link", "through").isOk());
  ASSERT_TRUE(writeAndCommit(dir / "sub/dangling", "created").isOk());
  EXPECT_EQ(fs::read_symlink(dir / "link"), "sub/real");
  EXPECT_EQ(readFile(dir / "sub/real"), "through");
  EXPECT_EQ(modeOf(dir / "sub/real"), 0640u);
  EXPECT_EQ(fs::read_symlink(dir / "sub/dangling"), "missing");
  EXPECT_EQ(readFile(dir / "sub/missing"), "created");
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
    EXPECT_EQ(file.create(path).code(), Status::Code::IoError) << path;
  }
  EXPECT_EQ(dir.entries(), (Entries{"sub", "loop"}));
}

TEST(OutputFileTest, DevicesAreWrittenInPlace) {
  EXPECT_TRUE(writeAndCommit("/dev/null", "discarded").isOk());
  const Status full = writeAndCommit("/dev/full", "no room");
  EXPECT_EQ(full.code(), Status::Code::IoError);
  EXPECT_EQ(full.detail(), "No space left on device");
}

// Whichever call fails, the failure comes back with the system's reason, the
// earlier target keeps its contents and no temporary file stays behind.
TEST(OutputFileTest, EveryFailingCallLeavesTheTargetAlone) {
  using Call = testing::FailingFileSystem::Call;
  struct Case {
    Call call;
    int error;
    std::string detail;
  };
  const Case cases[] = {
      {Call::Mkostemp, EACCES, "Permission denied"},
      {Call::Fchmod, EPERM, "Operation not permitted"},
      {Call::Write, ENOSPC, "No space left on device"},
      {Call::Close, EIO, "Input/output error"},
      {Call::Rename, EXDEV, "Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    TempDir dir;
    writeFile(dir / "out", "earlier");
    testing::FailingFileSystem failing(c.call, c.error);
    const Status status = writeAndCommit(dir / "out", "new contents", failing);
    EXPECT_EQ(status.code(), Status::Code::IoError);
    EXPECT_EQ(status.detail(), c.detail);
    EXPECT_EQ(readFile(dir / "out"), "earlier");
    EXPECT_EQ(dir.entries(), Entries{"out"});
  }
}

// A write that fails once keeps failing: nothing after it reaches the file.
TEST(OutputFileTest, WritesAfterAFailureFailTheSameWay) {
  OutputFile file;
  ASSERT_TRUE(file.create("/dev/full").isOk());
  EXPECT_EQ(file.write("a", 1).detail(), "No space left on device");
  EXPECT_EQ(file.write("b", 1).detail(), "No space left on device");
  EXPECT_EQ(file.commit().detail(), "No space left on device");
}

}  // namespace
}  // namespace zendrel
