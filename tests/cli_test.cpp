// The built zendrel program, started as a child process, where only a real
// process will do: unwritable places seen by an unprivileged user, limits on
// memory and file size, the order of lines on a shared console, and signals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zendrel_lines.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::ChildSetup;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using testing::writeSparseFile;

using testing::kBanner;
using testing::kConverted;
using testing::kStarted;
using testing::kUsage;
const std::string kEarlier = testing::earlierImageFile();

using Entries = std::set<std::string>;

ChildResult zendrel(const std::vector<std::string>& args, const ChildSetup& setup = {}) {
  return testing::runChild(ZENDREL_BINARY, args, setup);
}

// Runs in `dir`, so that paths are typed as a user in that directory would.
ChildResult zendrelIn(const TempDir& dir, const std::vector<std::string>& args,
                      ChildSetup setup = {}) {
  setup.workingDirectory = dir.path();
  return zendrel(args, setup);
}

void expectRun(const ChildResult& got, int status, const std::string& out, const std::string& err) {
  EXPECT_EQ(got.signal, 0);
  EXPECT_EQ(got.exitStatus, status);
  EXPECT_EQ(got.out, out);
  EXPECT_EQ(got.err, err);
}

// A failed run that printed one error line beginning with `prefix`.
void expectFailure(const ChildResult& got, const std::string& out, const std::string& prefix) {
  EXPECT_EQ(got.signal, 0);
  EXPECT_EQ(got.exitStatus, 1);
  EXPECT_EQ(got.out, out);
  EXPECT_EQ(got.err.rfind(prefix, 0), 0u) << got.err;
  EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << got.err;
}

// Permission checks bind only an unprivileged user, so a test run by root
// runs the program as nobody, who needs to reach the directory and the
// program.
TEST(CliTest, UnwritablePlaces) {
  ChildSetup asUser;
  asUser.unprivileged = true;
  const ChildResult probe = zendrel({"--version"}, asUser);
  if (probe.exitStatus != 0) {
    GTEST_SKIP() << "the program cannot be started as an unprivileged user from this build "
                    "directory: "
                 << probe.err;
  }
  struct Case {
    std::string sprite;
    std::string image;
    std::string err;
  };
  const Case cases[] = {
      {"in.spr", "locked/new.s16", "Could not create image file: locked/new.s16"},
      {"in.spr", "locked/open.s16", "Could not create image file: locked/open.s16"},
      {"in.spr", "readonly.s16", "Could not create image file: readonly.s16"},
      {"unreadable.spr", "out.s16", "Could not open sprite file: unreadable.spr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    writeFile(dir / "in.spr", testing::twoImageSprite());
    writeFile(dir / "unreadable.spr", testing::twoImageSprite());
    writeFile(dir / "readonly.s16", kEarlier);
    fs::create_directory(dir / "locked");
    writeFile(dir / "locked/open.s16", kEarlier);
    fs::permissions(dir / "in.spr", fs::perms(0644));
    fs::permissions(dir / "unreadable.spr", fs::perms::none);
    fs::permissions(dir / "readonly.s16", fs::perms(0444));
    fs::permissions(dir / "locked/open.s16", fs::perms(0666));
    fs::permissions(dir / "locked", fs::perms(0555));
    ChildSetup setup = asUser;
    setup.workingDirectory = dir.path();
    expectRun(zendrel({c.sprite, c.image}, setup), 1, kBanner, c.err + "\n");
    EXPECT_EQ(readFile(dir / "readonly.s16"), kEarlier);
    EXPECT_EQ(readFile(dir / "locked/open.s16"), kEarlier);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "unreadable.spr", "readonly.s16", "locked"}));
    EXPECT_EQ(testing::entriesOf(dir / "locked"), Entries{"open.s16"});
    fs::permissions(dir / "locked", fs::perms::owner_all, fs::perm_options::add);  // to clean up
  }
}

// One image of 65535 × 65535 pixels needs about 16 GiB for its pixel values.
TEST(CliTest, OutOfMemoryIsReportedWithoutACrash) {
  if (ZENDREL_SANITIZED) {
    GTEST_SKIP() << "the sanitizers reserve far more address space than the limit this test sets";
  }
  TempDir dir;
  const std::uint64_t n = 65535ull * 65535ull;
  ASSERT_TRUE(
      writeSparseFile(dir / "in.spr", testing::headerTable({{10, 65535, 65535}}), 10 + n, 10, ""));
  writeFile(dir / "out.s16", kEarlier);
  ChildSetup setup;
  setup.addressSpaceLimit = 256ul << 20;
  const ChildResult got = zendrelIn(dir, {"in.spr", "out.s16"}, setup);
  expectFailure(got, kStarted, "Out of memory: in.spr: ");
  EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
}

TEST(CliTest, LinesKeepTheirOrderOnASharedConsole) {
  const std::string kEmptySpriteLine =
      "Damaged sprite file: in.spr: the image count needs bytes 0 to 1, but the file is 0 bytes "
      "long\n";
  struct Case {
    std::vector<std::string> args;
    std::string sprite;
    int status;
    std::string console;
  };
  const Case cases[] = {
      {{}, "", 2, kBanner + kUsage},
      {{"missing.spr", "out.s16"}, "", 1, kBanner + "Could not open sprite file: missing.spr\n"},
      {{"in.spr", "out.s16"}, "", 1, kStarted + kEmptySpriteLine},
      {{"in.spr", "out.s16"}, testing::twoImageSprite(), 0, kConverted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    TempDir dir;
    writeFile(dir / "in.spr", c.sprite);
    ChildSetup setup;
    setup.sharedOutput = true;
    expectRun(zendrelIn(dir, c.args, setup), c.status, c.console, "");
  }
}

// Converts `sprite` with the image file limited to `limit` bytes: a failure
// unless the whole of `image` fits. The limit's signal is ignored, or left at
// its default action, which would end the program, as a shell's ulimit -f does.
void expectWriteLimit(const std::string& sprite, const std::string& image, std::size_t limit,
                      bool signalIgnored = true) {
  SCOPED_TRACE("limit " + std::to_string(limit) + (signalIgnored ? "" : ", SIGXFSZ default"));
  TempDir dir;
  writeFile(dir / "in.spr", sprite);
  writeFile(dir / "out.s16", kEarlier);
  ChildSetup setup;
  setup.fileSizeLimit = limit;
  setup.fileSizeSignalIgnored = signalIgnored;
  const ChildResult got = zendrelIn(dir, {"in.spr", "out.s16"}, setup);
  if (limit < image.size()) {
    expectRun(got, 1, kStarted, "Could not write image file: out.s16: File too large\n");
    EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  } else {
    expectRun(got, 0, kConverted, "");
    EXPECT_TRUE(readFile(dir / "out.s16") == image) << "the image file differs";
  }
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
}

TEST(CliTest, WriteFailureAtEveryByte) {
  const std::string image = testing::fourImageFile565();
  for (bool signalIgnored : {true, false}) {
    for (std::size_t limit = 0; limit <= image.size(); ++limit) {
      expectWriteLimit(testing::fourImageSprite(), image, limit, signalIgnored);
    }
  }
}

// An image file of several write blocks, cut off in each of them.
TEST(CliTest, WriteFailureInLaterBlocks) {
  const std::string sprite = testing::packedSprite(
      {{256, 256, std::string(65536, '\x01')}, {1, 1, testing::bytesOf({0})}});
  const std::string image = testing::bytesOf({1, 0, 0, 0, 2, 0}) +         // format flag, count
                            testing::bytesOf({22, 0, 0, 0, 0, 1, 0, 1}) +  // 256 × 256 at 22
                            testing::bytesOf({22, 0, 2, 0, 1, 0, 1, 0}) +  // 1 × 1 at 131094
                            std::string(std::size_t{2} * 65536, '\xFF') + testing::bytesOf({0, 0});
  for (std::size_t limit :
       {65535ul, 65536ul, 65537ul, 131071ul, 131072ul, 131073ul, image.size() - 1, image.size()}) {
    expectWriteLimit(sprite, image, limit);
  }
}

// A conversion interrupted once it has started either finishes (status 0,
// complete file) or stops with 128 + the signal, its temporary file gone and
// the earlier target untouched; never anything else.
TEST(CliTest, InterruptedConversionCleansUp) {
  constexpr std::uint64_t kImages = 24;
  constexpr std::uint64_t kPixels = kImages << 20;
  const std::vector<testing::TestImage> images(kImages, {1024, 1024, std::string(1 << 20, 11)});
  TempDir source;
  writeFile(source / "in.spr", testing::packedSprite(images));
  const std::uint64_t imageSize = 6 + 8 * kImages + 2 * kPixels;
  for (int signal :
       {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    writeFile(dir / "out.s16", kEarlier);
    ChildSetup setup;
    setup.signal = signal;
    setup.signalOnOutput = "Starting conversion...";
    const ChildResult got = zendrel({source / "in.spr", dir / "out.s16"}, setup);
    EXPECT_EQ(got.signal, 0);
    if (got.exitStatus == 0) {
      EXPECT_EQ(got.out, kConverted);
      EXPECT_EQ(fs::file_size(dir / "out.s16"), imageSize);
    } else {
      EXPECT_EQ(got.exitStatus, 128 + signal);
      EXPECT_EQ(got.out, kStarted);
      EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
    }
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(dir.entries(), (Entries{"out.s16"}));
  }
}

}  // namespace
}  // namespace zendrel
