// Output files that appear whole or not at all.
#include "io/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/temp_dir.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

unsigned modeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

Status writeAndCommit(const std::string& path, const std::string& bytes) {
  OutputFile file;
  if (!file.create(path)) return Status::ioError("create failed");
  file.stream() << bytes;
  return file.commit();
}

TEST(OutputFileTest, NewFileAppearsOnCommitWithUmaskedMode) {
  TempDir dir;
  const mode_t old = ::umask(027);
  {
    OutputFile file;
    ASSERT_TRUE(file.create(dir / "out"));
    file.stream() << "data";
    EXPECT_FALSE(fs::exists(dir / "out"));
    ASSERT_TRUE(file.commit().isOk());
  }
  ::umask(old);
  EXPECT_EQ(readFile(dir / "out"), "data");
  EXPECT_EQ(modeOf(dir / "out"), 0640u);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"out"}));
}

TEST(OutputFileTest, ExistingFileKeepsItsModeAndIsReplacedWhole) {
  TempDir dir;
  writeFile(dir / "out", "a much longer earlier file");
  fs::permissions(dir / "out", fs::perms(0604));
  ASSERT_TRUE(writeAndCommit(dir / "out", "new").isOk());
  EXPECT_EQ(readFile(dir / "out"), "new");
  EXPECT_EQ(modeOf(dir / "out"), 0604u);
}

TEST(OutputFileTest, UncommittedFileLeavesNothingBehind) {
  TempDir dir;
  writeFile(dir / "out", "earlier");
  {
    OutputFile file;
    ASSERT_TRUE(file.create(dir / "out"));
    file.stream() << "abandoned";
  }
  EXPECT_EQ(readFile(dir / "out"), "earlier");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"out"}));
}

TEST(OutputFileTest, SymbolicLinksAreWrittenThrough) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  writeFile(dir / "sub/real", "earlier");
  fs::create_symlink("sub/real", dir / "link");
  fs::create_symlink("missing", dir / "sub/dangling");
  ASSERT_TRUE(writeAndCommit(dir / "link", "through").isOk());
  ASSERT_TRUE(writeAndCommit(dir / "sub/dangling", "created").isOk());
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(readFile(dir / "sub/real"), "through");
  EXPECT_TRUE(fs::is_symlink(dir / "sub/dangling"));
  EXPECT_EQ(readFile(dir / "sub/missing"), "created");
}

TEST(OutputFileTest, CreateFailsWhereAPlainCreateWould) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  fs::create_symlink("loop", dir / "loop");
  for (const std::string& path :
       {std::string(), dir / "missing/out", dir / "sub", dir / "sub/", dir / "loop"}) {
    OutputFile file;
    EXPECT_FALSE(file.create(path)) << path;
  }
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"sub", "loop"}));
}

TEST(OutputFileTest, DevicesAreWrittenInPlace) {
  EXPECT_TRUE(writeAndCommit("/dev/null", "discarded").isOk());
  const Status full = writeAndCommit("/dev/full", "no room");
  EXPECT_EQ(full.code(), Status::Code::IoError);
  EXPECT_EQ(full.detail(), "No space left on device");
}

}  // namespace
}  // namespace zendrel
