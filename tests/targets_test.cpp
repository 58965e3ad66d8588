// Every program that writes a file, and zendrel-view's every kind of file,
// started as a child process, against every kind of target: a pipe behind /dev/stdout, a FIFO,
// /dev/null, a deleted file behind /proc/self/fd/3, a symbolic link, another user's file with the
// set-user-ID bit, an existing file of another kind and an empty file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::ChildSetup;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A program that writes a file, and how to tell its output.
struct Program {
  std::string label;  // of the tests
  std::string binary;
  std::string input;                 // the file it reads
  std::vector<std::string> options;  // before the name of the file it writes
  std::string extension;             // of the file it writes
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::string wrongKind;                          // what it says of a file of another kind
  std::function<bool(const std::string&)> wrote;  // true when the bytes are its output, whole
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::string lastLine;  // the line it prints last on success
};

void PrintTo(const Program& program, std::ostream* os) { *os << program.label; }

const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);
const std::string kPngEnd("IEND\xAE\x42\x60\x82", 8);

std::vector<Program> programs() {
  return {
      {"zendrel",
       ZENDREL_BINARY,
       "in.spr",
       {},
       ".s16",
       "it is not an image file",
       [](const std::string& bytes) { return bytes == testing::twoImageFile565(); },
       "Conversion complete.\n"},
      {"view",
       ZENDREL_VIEW_BINARY,
       "in.spr",
       {},
       ".png",
       "it is not a picture that zendrel-view wrote",
       [](const std::string& bytes) {
         return bytes.starts_with(kPngSignature) && bytes.ends_with(kPngEnd);
       },
       "drawn as 565)\n"},
      {"view_c_header",
       ZENDREL_VIEW_BINARY,
       "in.s16",
       {"--c-header"},
       ".h",
       "it is not a C header written by zendrel-view",
       [](const std::string& bytes) {
         return bytes.starts_with("/* Written by zendrel-view --c-header from in.s16;") &&
                bytes.ends_with("\n#endif\n");
       },
       "bytes)\n"},
  };
}

// The program writes the image file, sheet or header of its sound input to `target`.
ChildResult writeTo(const Program& program, const TempDir& dir, const std::string& target,
                    ChildSetup setup = {}) {
  setup.workingDirectory = dir.path();
  std::vector<std::string> args = {program.input};
  args.insert(args.end(), program.options.begin(), program.options.end());
  args.push_back(target);
  return testing::runChild(program.binary, args, setup);
}

class TargetsTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    writeFile(dir / input(),
              input() == "in.spr" ? testing::twoImageSprite() : testing::twoImageFile565());
  }
  static const Program& program() { return GetParam(); }
  static const std::string& input() { return program().input; }
  static std::string name(const std::string& stem) { return stem + program().extension; }

  TempDir dir;
};

// Standard output as the file written carries the file's bytes alone: the
// lines the program would print there go to standard error.
TEST_P(TargetsTest, PipeBehindStandardOutput) {
  const ChildResult got = writeTo(program(), dir, "/dev/stdout");
  EXPECT_EQ(got.exitStatus, 0) << got.err;
  EXPECT_TRUE(program().wrote(got.out));
  EXPECT_TRUE(got.err.ends_with(program().lastLine)) << got.err;
  EXPECT_EQ(dir.entries(), std::set<std::string>{input()});
}

// As `program in.spr /dev/stdout > out`: the shell leaves the file empty,
// and the program replaces it with the whole file.
TEST_P(TargetsTest, StandardOutputSentToAFile) {
  ChildSetup setup;
  setup.outputPath = dir / name("out");
  writeFile(setup.outputPath, "");
  const ChildResult got = writeTo(program(), dir, "/dev/stdout", setup);
  EXPECT_EQ(got.exitStatus, 0) << got.err;
  EXPECT_TRUE(program().wrote(readFile(dir / name("out"))));
  EXPECT_TRUE(got.err.ends_with(program().lastLine)) << got.err;
  EXPECT_EQ(dir.entries(), (std::set<std::string>{input(), name("out")}));
}

TEST_P(TargetsTest, Fifo) {
  ASSERT_EQ(::mkfifo((dir / name("fifo")).c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = readFile(dir / name("fifo")); });
  const ChildResult got = writeTo(program(), dir, name("fifo"));
  reader.join();
  EXPECT_EQ(got.exitStatus, 0) << got.err;
  EXPECT_TRUE(program().wrote(read));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{input(), name("fifo")}));
}

TEST_P(TargetsTest, DevNull) {
  EXPECT_EQ(writeTo(program(), dir, "/dev/null").exitStatus, 0);
  EXPECT_EQ(dir.entries(), std::set<std::string>{input()});
}

TEST_P(TargetsTest, DeletedFileBehindADescriptor) {
  const int fd = ::open((dir / name("gone")).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::unlink((dir / name("gone")).c_str()), 0);
  ChildSetup setup;
  setup.extraFd = fd;
  const ChildResult got = writeTo(program(), dir, "/proc/self/fd/3", setup);
  EXPECT_EQ(got.exitStatus, 0) << got.err;
  std::string written(4096, '\0');
  written.resize(static_cast<std::size_t>(::pread(fd, written.data(), written.size(), 0)));
  ::close(fd);
  EXPECT_TRUE(program().wrote(written));
  EXPECT_EQ(dir.entries(), std::set<std::string>{input()});
}

TEST_P(TargetsTest, SymbolicLinkIsWrittenThrough) {
  fs::create_directory(dir / "sub");
  fs::create_symlink("sub/" + name("real"), dir / name("link"));
  EXPECT_EQ(writeTo(program(), dir, name("link")).exitStatus, 0);
  EXPECT_TRUE(fs::is_symlink(dir / name("link")));
  EXPECT_TRUE(program().wrote(readFile(dir / ("sub/" + name("real")))));
}

TEST_P(TargetsTest, AnotherUsersFileKeepsItsOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can replace another user's file";
  writeFile(dir / name("theirs"), "");
  ASSERT_EQ(::chown((dir / name("theirs")).c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod((dir / name("theirs")).c_str(), 04755), 0);
  EXPECT_EQ(writeTo(program(), dir, name("theirs")).exitStatus, 0);
  struct stat info {};
  ASSERT_EQ(::stat((dir / name("theirs")).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 04755u);
  EXPECT_TRUE(program().wrote(readFile(dir / name("theirs"))));
}

TEST_P(TargetsTest, FileOfAnotherKindIsLeftAlone) {
  writeFile(dir / name("notes"), "shopping list");
  const ChildResult got = writeTo(program(), dir, name("notes"));
  EXPECT_EQ(got.exitStatus, 1);
  EXPECT_EQ(got.err, "Will not replace " + name("notes") + ": " + program().wrongKind +
                         " (remove it first)\n");
  EXPECT_EQ(readFile(dir / name("notes")), "shopping list");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{input(), name("notes")}));
}

TEST_P(TargetsTest, EmptyFileIsReplaced) {
  writeFile(dir / name("empty"), "");
  EXPECT_EQ(writeTo(program(), dir, name("empty")).exitStatus, 0);
  EXPECT_TRUE(program().wrote(readFile(dir / name("empty"))));
}

// Standard output closed once the run has started, as `| head -n 3` does:
// the broken pipe comes after the file is in place, and changes nothing.
TEST_P(TargetsTest, OutputClosedAfterTheStartEndsWithTheNewFile) {
  ChildSetup setup;
  setup.closeOutputOn = program().extension == ".s16" ? "Starting conversion..." : "index";
  const ChildResult got = writeTo(program(), dir, name("out"), setup);
  EXPECT_EQ(got.signal, 0);
  EXPECT_EQ(got.exitStatus, 0);
  EXPECT_TRUE(program().wrote(readFile(dir / name("out"))));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{input(), name("out")}));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, TargetsTest, ::testing::ValuesIn(programs()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace zendrel
