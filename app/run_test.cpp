// The run in-process: every console line, exit status and file on every path
// of the program.
#include "app/run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/failing_file_system.h"
#include "tests/support/png_files.h"
#include "tests/support/run_outcome.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zendrel_lines.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using testing::writeSparseFile;
using Entries = std::set<std::string>;

using testing::kBanner;
using testing::kConverted;
using testing::kStarted;
using testing::kUsage;
// This file already sits at the target before a run, so each test can tell whether it was replaced
// or left as it was.
const std::string kEarlier = testing::earlierImageFile();

using Outcome = testing::RunOutcome;

// Runs the program in-process and captures the exit status and both streams in one Outcome.
// `fileSystem` can be a file system that fails one chosen call.
Outcome run(const std::vector<std::string>& args, FileSystem& fileSystem = FileSystem::machine()) {
  return testing::captured(
      [&](std::ostream& out, std::ostream& err) { return runZendrel(args, out, err, fileSystem); });
}

// Exit status 2 with the usage text for a wrong count; 0 for the help and version words alone.
// "--help" together with a second argument is taken as a sprite path, which cannot be opened, so
// the exit status is 1.
TEST(RunTest, CommandLinesWithoutConversion) {
  struct Case {
    std::vector<std::string> args;
    Outcome outcome;
  };
  // Each outcome gives the exit status, then standard output, then error output.
  const Case cases[] = {
      {{}, {2, kBanner, kUsage}},
      {{"a.spr"}, {2, kBanner, kUsage}},
      {{"a.spr", "b.s16", "555", "x"}, {2, kBanner, kUsage}},
      {{"a.spr", "b.s16", "565", "x", "y"}, {2, kBanner, kUsage}},
      {{"--help"}, {0, kBanner + kUsage + testing::kHelpTail, ""}},
      {{"-h"}, {0, kBanner + kUsage + testing::kHelpTail, ""}},
      {{"--version"}, {0, testing::kBannerLine, ""}},
      {{"--help", "b.s16"}, {1, kBanner, "Could not open sprite file: --help\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.outcome) << ::testing::PrintToString(c.args);
  }
}

// Each case converts into a fresh directory whose target holds kEarlier. Only exactly "555"
// selects 555; padded, shorter, longer, empty or prefixed text silently gives 565.
TEST(RunTest, ConvertsAndReplacesTheEarlierFile) {
  const std::string twoImages = testing::twoImageSprite();
  const std::string noImages("\0\0", 2);
  // One image of no pixels at the last offset a sprite file can name.
  const std::string emptyImage = bytesOf({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 7, 0});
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
      {twoImages, {" 555"}, testing::twoImageFile565()},
      {twoImages, {"55"}, testing::twoImageFile565()},
      {twoImages, {"5555"}, testing::twoImageFile565()},
      {twoImages, {""}, testing::twoImageFile565()},
      {twoImages, {"rgb555"}, testing::twoImageFile565()},
      {noImages, {}, bytesOf({1, 0, 0, 0, 0, 0})},
      {noImages, {"555"}, bytesOf({0, 0, 0, 0, 0, 0})},
      {emptyImage, {}, bytesOf({1, 0, 0, 0, 1, 0, 14, 0, 0, 0, 0, 0, 7, 0})},
  };
  // Besides the output, each case checks that the sprite file is unchanged and that no extra file
  // is left in the directory.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sprite) + " " + ::testing::PrintToString(c.format));
    TempDir dir;
    writeFile(dir / "in.spr", c.sprite);
    writeFile(dir / "out.s16", kEarlier);
    std::vector<std::string> args = {dir / "in.spr", dir / "out.s16"};
    args.insert(args.end(), c.format.begin(), c.format.end());
    EXPECT_EQ(run(args), (Outcome{0, kConverted, ""}));
    EXPECT_EQ(readFile(dir / "out.s16"), c.image);
    EXPECT_EQ(readFile(dir / "in.spr"), c.sprite);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

// Four sprite paths that cannot be opened (missing, empty, a directory, a directory with a slash)
// and four image paths that cannot be created. Each prints only the banner and exits with status
// 1.
TEST(RunTest, FilesThatCannotBeOpenedOrCreated) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "out.s16", kEarlier);
  fs::create_directory(dir / "folder");
  struct Case {
    std::string sprite;
    std::string image;
    std::string err;
  };
  const Case cases[] = {
      {dir / "missing.spr", dir / "out.s16",
       "Could not open sprite file: " + (dir / "missing.spr")},
      {"", dir / "out.s16", "Could not open sprite file: "},
      {dir / "folder", dir / "out.s16", "Could not open sprite file: " + (dir / "folder")},
      {dir / "folder/", dir / "out.s16", "Could not open sprite file: " + (dir / "folder/")},
      {dir / "in.spr", dir / "missing/out.s16",
       "Could not create image file: " + (dir / "missing/out.s16")},
      {dir / "in.spr", dir / "folder", "Could not create image file: " + (dir / "folder")},
      {dir / "in.spr", dir / "out.s16/", "Could not create image file: " + (dir / "out.s16/")},
      {dir / "in.spr", "", "Could not create image file: "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({c.sprite, c.image}), (Outcome{1, kBanner, c.err + "\n"}));
  }
  // None of these failures touches the earlier target, creates a file, or puts anything in the
  // directory.
  EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16", "folder"}));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// The same-file check sees through "./" and "../" spellings, a hard link, a symlink and a symlink
// to a symlink. It runs before the image file is created, so no stray file appears.
TEST(RunTest, SameFileIsRefusedBeforeAnythingIsCreated) {
  TempDir dir;
  const std::string sprite = testing::twoImageSprite();
  writeFile(dir / "in.spr", sprite);
  fs::create_directory(dir / "sub");
  fs::create_hard_link(dir / "in.spr", dir / "hard.s16");
  fs::create_symlink("in.spr", dir / "link.s16");
  fs::create_symlink("../link.s16", dir / "sub/uplink.s16");
  const std::string dirName = fs::path(dir.path()).filename().string();
  for (const std::string& image :
       {dir / "in.spr", dir.path() + "/./in.spr", dir / ("../" + dirName + "/in.spr"),
        dir / "hard.s16", dir / "link.s16", dir / "sub/uplink.s16"}) {
    EXPECT_EQ(
        run({dir / "in.spr", image, "555"}),
        (Outcome{1, kBanner, "Sprite file and image file are the same file: " + image + "\n"}));
  }
  EXPECT_EQ(readFile(dir / "in.spr"), sprite);
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "sub", "hard.s16", "link.s16"}));
  EXPECT_EQ(testing::entriesOf(dir / "sub"), Entries{"uplink.s16"});
}

// How each kind of failure reads; the earlier target is left as it was.
TEST(RunTest, FailedConversionsLeaveTheTargetAlone) {
  TempDir dir;
  // n = 65535 × 65535 = 4294836225, the pixel count of each image and so the number of index bytes
  // they share.
  const std::uint64_t n = 65535ull * 65535ull;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "damaged.spr", testing::twoImageSprite().substr(0, 21));
  // Two images of 65535 × 65535 pixels sharing the same index bytes: the
  // second would start past the last offset an image file can hold.
  ASSERT_TRUE(writeSparseFile(dir / "huge.spr",
                              testing::headerTable({{18, 65535, 65535}, {18, 65535, 65535}}),
                              18 + n, 18, ""));
  writeFile(dir / "out.s16", kEarlier);
  struct Case {
    std::string sprite;
    std::string err;
  };
  // Images are counted from 0 in messages: "image 1" is the second image. The 21-byte cut leaves
  // the damaged file one byte short of its second image.
  const Case cases[] = {
      {"damaged.spr", "Damaged sprite file: " + (dir / "damaged.spr") +
                          ": image 1 needs bytes 20 to 21, but the file is 21 bytes long"},
      {"huge.spr",
       "Image file too large: " + (dir / "out.s16") +
           ": image 1 would start at byte 8589672472, past the last offset an image file can "
           "hold (4294967295)"},
  };
  // These failures come after "Starting conversion...", so standard output holds kStarted rather
  // than only the banner.
  for (const Case& c : cases) {
    EXPECT_EQ(run({dir / c.sprite, dir / "out.s16"}), (Outcome{1, kStarted, c.err + "\n"}));
    EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
  }
  // /dev/full can be opened, but every write to it fails with ENOSPC, so the write failure carries
  // the system's error text.
  EXPECT_EQ(
      run({dir / "in.spr", "/dev/full"}),
      (Outcome{1, kStarted, "Could not write image file: /dev/full: No space left on device\n"}));
  EXPECT_EQ(dir.entries(), (Entries{"in.spr", "damaged.spr", "huge.spr", "out.s16"}));
}

// Whichever call of the output file fails, the run says so in one line and
// the earlier image file stays as it was, with no temporary file beside it.
TEST(RunTest, FailingSystemCallsLeaveTheTargetAlone) {
  using Call = testing::FailingFileSystem::Call;
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "out.s16", kEarlier);
  const std::string notCreated = "Could not create image file: " + (dir / "out.s16");
  const std::string notWritten = "Could not write image file: " + (dir / "out.s16") + ": ";
  struct Case {
    Call call;
    int error;
    std::string out;
    std::string err;
  };
  // A failing mkostemp stops the run at creation, before "Starting conversion...", so only the
  // banner appears. The later calls fail after it and append the error text.
  const Case cases[] = {
      {Call::Mkostemp, ENOSPC, kBanner, notCreated},
      {Call::Fchmod, EPERM, kStarted, notWritten + "Operation not permitted"},
      {Call::Write, ENOSPC, kStarted, notWritten + "No space left on device"},
      {Call::Close, EIO, kStarted, notWritten + "Input/output error"},
      {Call::Rename, EXDEV, kStarted, notWritten + "Invalid cross-device link"},
  };
  for (const Case& c : cases) {
    // This file system makes only the named call fail, with `c.error` as errno.
    testing::FailingFileSystem failing(c.call, c.error);
    EXPECT_EQ(run({dir / "in.spr", dir / "out.s16"}, failing), (Outcome{1, c.out, c.err + "\n"}));
    EXPECT_EQ(readFile(dir / "out.s16"), kEarlier);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

// A file of another kind given as the sprite file is said to be what it is,
// with the program that takes it; nothing is written.
TEST(RunTest, InputsOfAnotherKindAreNamedForWhatTheyAre) {
  TempDir dir;
  // Three by two RGB samples make 3 × 2 × 3 = 18 sample bytes.
  testing::PngToWrite sky = testing::pngPicture(3, 2, PNG_COLOR_TYPE_RGB);
  sky.samples.assign(18, 40);
  writeFile(dir / "sky.png", testing::writePng(sky));
  writeFile(dir / "mine.s16", testing::twoImageFile565());
  const std::pair<std::string, std::string> cases[] = {
      {"sky.png", "it is a PNG picture; zendrel-pack makes sprite files of them"},
      {"mine.s16", "it is an image file already; zendrel-view shows it"},
  };
  // checkKind refuses both files before the image file is created, so out.s16 never appears in the
  // directory.
  for (const auto& [input, why] : cases) {
    EXPECT_EQ(run({dir / input, dir / "out.s16"}),
              (Outcome{1, kBanner, "Not a sprite file: " + (dir / input) + ": " + why + "\n"}));
    EXPECT_EQ(dir.entries(), (Entries{"sky.png", "mine.s16"}));
  }
}

// Arguments typed the wrong way round never destroy a file: only an image
// file, or an empty file, is replaced.
TEST(RunTest, OnlyImageFilesAreReplaced) {
  const std::string notImage = "it is not an image file (remove it first)";
  struct Case {
    std::string earlier;
    std::string refusal;  // empty when replaced
  };
  // An empty file and a 555 image file are replaced. A sprite file, an image file with one byte
  // too many, one with flag 2, and plain text are each refused with the reason shown.
  const Case cases[] = {
      {"", ""},
      {testing::twoImageFile555(), ""},
      {testing::twoImageSprite(),
       "it is a sprite file; are the arguments the wrong way round?"},  // swapped
      {testing::twoImageFile565() + "x", notImage},                     // one byte too many
      {std::string("\x02\0\0\0\0\0", 6), notImage},                     // flag 2
      {"notes", notImage},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir / "in.spr", testing::twoImageSprite());
    writeFile(dir / "out.s16", c.earlier);
    // An empty refusal marks a case where the target is expected to be replaced by the 565
    // conversion.
    const bool replaced = c.refusal.empty();
    const Outcome want =
        replaced ? Outcome{0, kConverted, ""}
                 : Outcome{1, kBanner,
                           "Will not replace " + (dir / "out.s16") + ": " + c.refusal + "\n"};
    EXPECT_EQ(run({dir / "in.spr", dir / "out.s16"}), want) << ::testing::PrintToString(c.earlier);
    EXPECT_EQ(readFile(dir / "out.s16"), replaced ? testing::twoImageFile565() : c.earlier);
    EXPECT_EQ(dir.entries(), (Entries{"in.spr", "out.s16"}));
  }
}

// The first image lies 2 GiB and 5 bytes into a sparse file, the second right
// after the table.
TEST(RunTest, ImagePastTwoGibibytesInsideTheFileConverts) {
  TempDir dir;
  // far = 2147483653 lies just past 2^31 − 1, the largest signed 32-bit value, so the offset only
  // reads correctly as unsigned.
  const std::uint32_t far = 0x80000000u + 5;
  // The table is followed by one index byte right at 18, the second image; the first image's two
  // index bytes sit at `far` in a sparse region.
  ASSERT_TRUE(writeSparseFile(dir / "in.spr",
                              testing::headerTable({{far, 2, 1}, {18, 1, 1}}) + bytesOf({11}),
                              far + 4096, far, bytesOf({0x80, 241})));
  EXPECT_EQ(run({dir / "in.spr", dir / "out.s16"}), (Outcome{0, kConverted, ""}));
  const std::string image = bytesOf({1, 0, 0, 0, 2, 0}) +                   // format flag, count
                            bytesOf({22, 0, 0, 0, 2, 0, 1, 0}) +            // 2 × 1 at 22
                            bytesOf({26, 0, 0, 0, 1, 0, 1, 0}) +            // 1 × 1 at 26
                            bytesOf({0xA2, 0xCA, 0xBD, 0xF7, 0x41, 0x10});  // 128, 241, 11
  EXPECT_EQ(readFile(dir / "out.s16"), image);
}

}  // namespace
}  // namespace zendrel
