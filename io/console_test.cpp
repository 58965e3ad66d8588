// Console lines: in order, and kept off standard output when it carries the
// file being written.
#include "io/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

// The machine's file system, but standard output is the file at `path`.
class StandardOutputIs : public FileSystem {
 public:
  explicit StandardOutputIs(std::string path) : path_(std::move(path)) {}
  int fstat(int fd, struct stat* info) override {
    return fd == STDOUT_FILENO ? FileSystem::stat(path_.c_str(), info)
                               : FileSystem::fstat(fd, info);
  }

 private:
  std::string path_;
};

TEST(ConsoleTest, LinesForStandardOutputKeepOffTheFileItCarries) {
  testing::TempDir dir;
  testing::writeFile(dir / "out.s16", "");
  testing::writeFile(dir / "other.s16", "");
  struct Case {
    std::string output;   // what standard output is
    std::string written;  // the file the program writes
    bool keptOff;
  };
  const Case cases[] = {
      {dir / "out.s16", dir / "out.s16", true},
      {dir / "out.s16", dir / "other.s16", false},
      {dir / "out.s16", dir / "missing.s16", false},
      {"/dev/null", "/dev/null", false},  // a device is no file to keep
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    Console console(out, err);
    StandardOutputIs fileSystem(c.output);
    console.keepOutputFor(c.written, fileSystem);
    console.say("said");
    console.complain("complained");
    EXPECT_EQ(out.str(), c.keptOff ? "" : "said\n") << c.written;
    EXPECT_EQ(err.str(), c.keptOff ? "said\ncomplained\n" : "complained\n") << c.written;
  }
}

}  // namespace
}  // namespace zendrel
