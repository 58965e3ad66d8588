// The built zendrel-view program, started as a child process: its streams
// and exit statuses, and a contact sheet that cannot be written whole or is
// interrupted.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

using testing::ChildResult;
using testing::ChildSetup;
using testing::TempDir;
using testing::writeFile;

using Entries = std::set<std::string>;

ChildResult viewIn(const TempDir& dir, const std::vector<std::string>& args,
                   ChildSetup setup = {}) {
  setup.workingDirectory = dir.path();
  return testing::runChild(ZENDREL_VIEW_BINARY, args, setup);
}

// The table of in.spr; its lines are checked word for word by the viewer's
// own tests, here only that it goes to standard output.
bool isTableOfInSpr(const std::string& out) {
  return out.starts_with("file    in.spr\n") &&
         out.find("    1      20      1       2       2  ok\n") != std::string::npos;
}

TEST(ViewCliTest, StreamsAndExitStatuses) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "cut.s16", testing::twoImageFile565().substr(0, 29));
  const ChildResult sound = viewIn(dir, {"in.spr", "out.png"});
  EXPECT_EQ(sound.exitStatus, 0);
  EXPECT_TRUE(isTableOfInSpr(sound.out)) << sound.out;
  EXPECT_TRUE(
      sound.out.ends_with("Contact sheet written: out.png (21 x 14 pixels, drawn as 565)\n"));
  EXPECT_EQ(sound.err, "");
  const ChildResult damaged = viewIn(dir, {"cut.s16"});
  EXPECT_EQ(damaged.exitStatus, 1);
  EXPECT_TRUE(damaged.out.ends_with("needs bytes 26 to 29, but the file is 29 bytes long\n"));
  EXPECT_EQ(damaged.err, "");
  const ChildResult usage = viewIn(dir, {"in.spr", "--scale"});
  EXPECT_EQ(usage.exitStatus, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_TRUE(usage.err.starts_with("Missing value for --scale\nusage: zendrel-view <file>"));
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "cut.s16", "out.png"}));
}

// A sheet past the file size limit is reported, and neither it nor its
// temporary file stays behind, whether the limit's signal is ignored or not.
TEST(ViewCliTest, SheetPastTheFileSizeLimit) {
  for (bool signalIgnored : {true, false}) {
    SCOPED_TRACE(signalIgnored ? "SIGXFSZ ignored" : "SIGXFSZ default");
    TempDir dir;
    writeFile(dir / "in.spr", testing::twoImageSprite());
    ChildSetup setup;
    setup.fileSizeLimit = 40;
    setup.fileSizeSignalIgnored = signalIgnored;
    const ChildResult got = viewIn(dir, {"in.spr", "out.png"}, setup);
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.exitStatus, 1);
    EXPECT_TRUE(isTableOfInSpr(got.out)) << got.out;
    EXPECT_EQ(got.err, "Could not write contact sheet: out.png: File too large\n");
    EXPECT_EQ(dir.entries(), (Entries{"in.spr"}));
  }
}

// A table that cannot be written is a failure like any other.
TEST(ViewCliTest, TableThatCannotBeWritten) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  ChildSetup setup;
  setup.outputPath = "/dev/full";
  const ChildResult got = viewIn(dir, {"in.spr"}, setup);
  EXPECT_EQ(got.exitStatus, 1);
  EXPECT_EQ(got.err, "Could not write to standard output: No space left on device\n");
}

// A large sheet interrupted while it is drawn ends with 128 + the signal and
// leaves no file behind.
TEST(ViewCliTest, InterruptedSheetCleansUp) {
  TempDir source;
  writeFile(source / "in.spr",
            testing::packedSprite({{512, 512, std::string(std::size_t{512} * 512, 11)}}));
  for (int signal :
       {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    ChildSetup setup;
    setup.signal = signal;
    setup.signalOnOutput = "index";
    const ChildResult got = viewIn(dir, {source / "in.spr", "out.png", "--scale", "60"}, setup);
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.exitStatus, 128 + signal);
    EXPECT_EQ(got.err, "");
    EXPECT_TRUE(dir.entries().empty());
  }
}

}  // namespace
}  // namespace zendrel
