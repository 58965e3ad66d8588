// The built zendrel program, started as a child process: its console lines,
// exit statuses and files on every path, under damaged input, failing writes,
// scarce memory and unwritable places.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/process.h"
#include "tests/sprite_files.h"
#include "tests/temp_dir.h"
#include "tests/zendrel_lines.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::ChildSetup;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using testing::kBanner;
using testing::kBannerLine;
using testing::kConverted;
using testing::kStarted;
using testing::kUsage;
const std::string kEarlier = "an earlier image file";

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

unsigned modeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// A sparse file of `size` bytes that holds `table` at its start and `content`
// at `offset`; the rest reads as zeros and takes no room on disk.
void writeSparseFile(const std::string& path, const std::string& table, std::uint64_t size,
                     std::uint64_t offset, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  EXPECT_EQ(::pwrite(fd, table.data(), table.size(), 0), static_cast<ssize_t>(table.size()));
  EXPECT_EQ(::pwrite(fd, content.data(), content.size(), static_cast<off_t>(offset)),
            static_cast<ssize_t>(content.size()));
  ::close(fd);
}

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(CliTest, CommandLinesWithoutConversion) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{}, 2, kBanner, kUsage},
      {{"in.spr"}, 2, kBanner, kUsage},
      {{"in.spr", "out.s16", "555", "extra"}, 2, kBanner, kUsage},
      {{"in.spr", "out.s16", "565", "a", "b"}, 2, kBanner, kUsage},
      {{"--help"}, 0, kBanner + kUsage, ""},
      {{"-h"}, 0, kBanner + kUsage, ""},
      {{"--version"}, 0, kBannerLine, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    writeFile(dir / "in.spr", testing::twoImageSprite());
    expectRun(zendrelIn(dir, c.args), c.status, c.out, c.err);
    EXPECT_EQ(dir.entries(), Entries{"in.spr"});
  }
}

TEST(CliTest, ConvertsAndReplacesTheEarlierFile) {
  const std::string twoImages = testing::twoImageSprite();
  const std::string noImages("\0\0", 2);
  // One image of no pixels at the last offset a sprite file can name.
  const std::string emptyImage = bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 7, 0});
  struct Case {
    std::string sprite;
    std::vector<std::string> format;
    std::string image;
  };
  const Case cases[] = {
      {twoImages, {}, testing::twoImageFile565()},
      {twoImages, {"565"}, testing::twoImageFile565()},
      {twoImages, {"555"}, testing::twoImageFile555()},
      {twoImages, {"555 "}, testing::twoImageFile565()},
      {twoImages, {"other"}, testing::twoImageFile565()},
      {noImages, {}, bytes({1, 0, 0, 0, 0, 0})},
      {noImages, {"555"}, bytes({0, 0, 0, 0, 0, 0})},
      {emptyImage, {}, bytes({1, 0, 0, 0, 1, 0, 14, 0, 0, 0, 0, 0, 7, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sprite) + " " + ::testing::PrintToString(c.format));
    TempDir dir;
    writeFile(dir / "in.spr", c.sprite);
    writeFile(dir / "out.s16", std::string(100, 'x'));
    std::vector<std::string> args = {"in.spr", "out.s16"};
    args.insert(args.end(), c.format.begin(), c.format.end());
    expectRun(zendrelIn(dir, args), 0, kConverted, "");
    EXPECT_EQ(readFile(dir / "out.s16"), c.image);
    EXPECT_EQ(readFile(dir / "in.spr"), c.sprite);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

TEST(CliTest, FilesThatCannotBeOpenedOrCreated) {
  struct Case {
    std::string sprite;
    std::string image;
    std::string err;
  };
  const Case cases[] = {
      {"missing.spr", "out.s16", "Could not open sprite file: missing.spr"},
      {"", "out.s16", "Could not open sprite file: "},
      {"folder", "out.s16", "Could not open sprite file: folder"},
      {"folder/", "out.s16", "Could not open sprite file: folder/"},
      {"in.spr", "missing/out.s16", "Could not create image file: missing/out.s16"},
      {"in.spr", "folder", "Could not create image file: folder"},
      {"in.spr", "out.s16/", "Could not create image file: out.s16/"},
      {"in.spr", "", "Could not create image file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    writeFile(dir / "in.spr", testing::twoImageSprite());
    writeFile(dir / "out.s16", kEarlier);
    fs::create_directory(dir / "folder");
    expectRun(zendrelIn(dir, {c.sprite, c.image}), 1, kBanner, c.err + "\n");
    EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16", "folder"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
  }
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

TEST(CliTest, SameFileIsRefusedBeforeAnythingIsCreated) {
  TempDir dir;
  const std::string sprite = testing::twoImageSprite();
  writeFile(dir / "in.spr", sprite);
  fs::create_directory(dir / "sub");
  fs::create_hard_link(dir / "in.spr", dir / "hard.s16");
  fs::create_symlink("in.spr", dir / "link.s16");
  fs::create_symlink("../link.s16", dir / "sub/uplink.s16");
  const std::string dirName = fs::path(dir.path()).filename().string();
  for (const std::string& image :
       {std::string("in.spr"), std::string("./in.spr"), "../" + dirName + "/in.spr", dir / "in.spr",
        std::string("hard.s16"), std::string("link.s16"), std::string("sub/uplink.s16")}) {
    SCOPED_TRACE(image);
    expectRun(zendrelIn(dir, {"in.spr", image, "555"}), 1, kBanner,
              "Sprite file and image file are the same file: " + image + "\n");
    EXPECT_EQ(readFile(dir / "in.spr"), sprite);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "sub", "hard.s16", "link.s16"}));
    EXPECT_EQ(testing::entriesOf(dir / "sub"), Entries{"uplink.s16"});
  }
}

TEST(CliTest, DamagedSpriteFilesAreRefused) {
  struct Case {
    std::string name;
    std::string sprite;
    std::string detail;
  };
  const Case cases[] = {
      {"empty", "", "the image count needs bytes 0 to 1, but the file is 0 bytes long"},
      {"one byte", bytes({1}), "the image count needs bytes 0 to 1, but the file is 1 byte long"},
      {"table too short", testing::twoImageSprite().substr(0, 17),
       "the header table of 2 entries needs bytes 0 to 17, but the file is 17 bytes long"},
      {"image past the end", testing::twoImageSprite().substr(0, 21),
       "image 1 needs bytes 20 to 21, but the file is 21 bytes long"},
      {"offset past 2^31", testing::headerTable({{10, 1, 1}, {0x80000000u, 3, 1}}) + bytes({7, 7}),
       "image 1 needs bytes 2147483648 to 2147483650, but the file is 20 bytes long"},
      {"last offset", testing::headerTable({{0xFFFFFFFFu, 1, 1}}),
       "image 0 needs bytes 4294967295 to 4294967295, but the file is 10 bytes long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "in.spr", c.sprite);
    writeFile(dir / "out.s16", kEarlier);
    expectRun(zendrelIn(dir, {"in.spr", "out.s16"}), 1, kStarted,
              "Damaged sprite file: in.spr: " + c.detail + "\n");
    EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

// The first image lies 2 GiB and 5 bytes into a sparse file, the second right
// after the table.
TEST(CliTest, ImagePastTwoGibibytesInsideTheFileConverts) {
  TempDir dir;
  const std::uint32_t far = 0x80000000u + 5;
  writeSparseFile(dir / "in.spr", testing::headerTable({{far, 2, 1}, {18, 1, 1}}) + bytes({11}),
                  far + 4096, far, bytes({0x80, 241}));
  expectRun(zendrelIn(dir, {"in.spr", "out.s16"}), 0, kConverted, "");
  const std::string image = bytes({1, 0, 0, 0, 2, 0}) +                   // format flag, count
                            bytes({22, 0, 0, 0, 2, 0, 1, 0}) +            // 2 × 1 at 22
                            bytes({26, 0, 0, 0, 1, 0, 1, 0}) +            // 1 × 1 at 26
                            bytes({0xA2, 0xCA, 0xBD, 0xF7, 0x41, 0x10});  // 128, 241, 11
  EXPECT_EQ(readFile(dir / "out.s16"), image);
}

// Two images of 65535 × 65535 pixels sharing the same index bytes: the
// second would start past the last offset an image file can hold.
TEST(CliTest, ImageFileTooLargeIsRefused) {
  TempDir dir;
  const std::uint64_t n = 65535ull * 65535ull;
  writeSparseFile(dir / "in.spr", testing::headerTable({{18, 65535, 65535}, {18, 65535, 65535}}),
                  18 + n, 18, "");
  writeFile(dir / "out.s16", kEarlier);
  expectRun(zendrelIn(dir, {"in.spr", "out.s16"}), 1, kStarted,
            "Image file too large: out.s16: image 1 would start at byte 8589672472, past the last "
            "offset an image file can hold (4294967295)\n");
  EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
}

// One image of 65535 × 65535 pixels needs about 16 GiB for its pixel values.
TEST(CliTest, OutOfMemoryIsReportedWithoutACrash) {
  if (ZENDREL_SANITIZED) {
    GTEST_SKIP() << "the sanitizers reserve far more address space than the limit this test sets";
  }
  TempDir dir;
  const std::uint64_t n = 65535ull * 65535ull;
  writeSparseFile(dir / "in.spr", testing::headerTable({{10, 65535, 65535}}), 10 + n, 10, "");
  writeFile(dir / "out.s16", kEarlier);
  ChildSetup setup;
  setup.addressSpaceLimit = 256ul << 20;
  const ChildResult got = zendrelIn(dir, {"in.spr", "out.s16"}, setup);
  expectFailure(got, kStarted, "Out of memory: in.spr: ");
  EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
}

TEST(CliTest, TargetPermissions) {
  struct Case {
    std::string name;
    int earlierMode;  // -1: no earlier file
    mode_t umask;
    unsigned mode;
  };
  const Case cases[] = {
      {"new, umask 022", -1, 022, 0644}, {"new, umask 027", -1, 027, 0640},
      {"new, umask 0", -1, 0, 0666},     {"earlier 0604", 0604, 022, 0604},
      {"earlier 0755", 0755, 077, 0755}, {"earlier 0600", 0600, 0, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "in.spr", testing::twoImageSprite());
    if (c.earlierMode >= 0) {
      writeFile(dir / "out.s16", kEarlier);
      fs::permissions(dir / "out.s16", fs::perms(c.earlierMode));
    }
    ChildSetup setup;
    setup.umask = c.umask;
    expectRun(zendrelIn(dir, {"in.spr", "out.s16"}, setup), 0, kConverted, "");
    EXPECT_EQ(readFile(dir / "out.s16"), testing::twoImageFile565());
    EXPECT_EQ(modeOf(dir / "out.s16"), c.mode);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

TEST(CliTest, SymbolicLinkTargetIsWrittenThrough) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  fs::create_directory(dir / "sub");
  writeFile(dir / "sub/real.s16", kEarlier);
  fs::permissions(dir / "sub/real.s16", fs::perms(0640));
  fs::create_symlink("sub/real.s16", dir / "link.s16");
  fs::create_symlink("new.s16", dir / "sub/dangling.s16");
  expectRun(zendrelIn(dir, {"in.spr", "link.s16", "555"}), 0, kConverted, "");
  expectRun(zendrelIn(dir, {"in.spr", "sub/dangling.s16"}), 0, kConverted, "");
  EXPECT_EQ(fs::read_symlink(dir / "link.s16"), "sub/real.s16");
  EXPECT_EQ(readFile(dir / "sub/real.s16"), testing::twoImageFile555());
  EXPECT_EQ(modeOf(dir / "sub/real.s16"), 0640u);
  EXPECT_EQ(fs::read_symlink(dir / "sub/dangling.s16"), "new.s16");
  EXPECT_EQ(readFile(dir / "sub/new.s16"), testing::twoImageFile565());
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "sub", "link.s16"}));
  EXPECT_EQ(testing::entriesOf(dir / "sub"), (Entries{"real.s16", "dangling.s16", "new.s16"}));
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

// Four images: 2 × 1 right after the table, 0 × 7 at the last offset a
// sprite file can name, 2 × 2 over the table's own first bytes, and 3 × 1 in
// the file's last bytes, so that cutting any byte off damages the file.
std::string fourImageSprite() {
  return testing::headerTable({{34, 2, 1}, {0xFFFFFFFFu, 0, 7}, {0, 2, 2}, {36, 3, 1}}) +
         bytes({11, 241, 0x80, 14, 255});
}

std::string fourImageFile565() {
  return bytes({1, 0, 0, 0, 4, 0}) +                    // format flag, count
         bytes({38, 0, 0, 0, 2, 0, 1, 0}) +             // 2 × 1
         bytes({42, 0, 0, 0, 0, 0, 7, 0}) +             // 0 × 7
         bytes({42, 0, 0, 0, 2, 0, 2, 0}) +             // 2 × 2
         bytes({50, 0, 0, 0, 3, 0, 1, 0}) +             // 3 × 1
         bytes({0x41, 0x10, 0xBD, 0xF7}) +              // indices 11, 241
         bytes({0xFF, 0xFF, 0, 0, 0x6D, 0x2A, 0, 0}) +  // indices 4, 0, 34, 0
         bytes({0xA2, 0xCA, 0x26, 0x19, 0xFF, 0xFF});   // indices 128, 14, 255
}

TEST(CliTest, TruncatedSpriteFileAtEveryLength) {
  const std::string sprite = fourImageSprite();
  for (std::size_t length = 0; length <= sprite.size(); ++length) {
    SCOPED_TRACE(length);
    TempDir dir;
    writeFile(dir / "in.spr", sprite.substr(0, length));
    writeFile(dir / "out.s16", kEarlier);
    const ChildResult got = zendrelIn(dir, {"in.spr", "out.s16"});
    if (length < sprite.size()) {
      expectFailure(got, kStarted, "Damaged sprite file: in.spr: ");
      EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
    } else {
      expectRun(got, 0, kConverted, "");
      EXPECT_EQ(readFile(dir / "out.s16"), fourImageFile565());
    }
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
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
  const std::string image = fourImageFile565();
  for (bool signalIgnored : {true, false}) {
    for (std::size_t limit = 0; limit <= image.size(); ++limit) {
      expectWriteLimit(fourImageSprite(), image, limit, signalIgnored);
    }
  }
}

// An image file of several write blocks, cut off in each of them.
TEST(CliTest, WriteFailureInLaterBlocks) {
  const std::string sprite =
      testing::packedSprite({{256, 256, std::string(65536, '\x01')}, {1, 1, bytes({0})}});
  const std::string image = bytes({1, 0, 0, 0, 2, 0}) +         // format flag, count
                            bytes({22, 0, 0, 0, 0, 1, 0, 1}) +  // 256 × 256 at 22
                            bytes({22, 0, 2, 0, 1, 0, 1, 0}) +  // 1 × 1 at 131094
                            std::string(std::size_t{2} * 65536, '\xFF') + bytes({0, 0});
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
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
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
