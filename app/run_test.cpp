// The run in-process: console lines, exit statuses and files on every path.
#include "app/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/sprite_files.h"
#include "tests/temp_dir.h"
#include "tests/zendrel_lines.h"

namespace zendrel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using testing::kBanner;
using testing::kConverted;
using testing::kUsage;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runZendrel(args, out, err);
  return {status, out.str(), err.str()};
}

void expectOutcome(const Outcome& got, const Outcome& want, const std::string& name) {
  EXPECT_EQ(got.status, want.status) << name;
  EXPECT_EQ(got.out, want.out) << name;
  EXPECT_EQ(got.err, want.err) << name;
}

TEST(RunTest, CommandLinesWithoutConversion) {
  struct Case {
    std::vector<std::string> args;
    Outcome outcome;
  };
  const Case cases[] = {
      {{}, {2, kBanner, kUsage}},
      {{"a.spr"}, {2, kBanner, kUsage}},
      {{"a.spr", "b.s16", "555", "x"}, {2, kBanner, kUsage}},
      {{"--help"}, {0, kBanner + kUsage, ""}},
      {{"-h"}, {0, kBanner + kUsage, ""}},
      {{"--version"}, {0, testing::kBannerLine, ""}},
      {{"--help", "b.s16"}, {1, kBanner, "Could not open sprite file: --help\n"}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& arg : c.args) name += "[" + arg + "]";
    expectOutcome(run(c.args), c.outcome, name);
  }
}

TEST(RunTest, ThirdArgumentPicksTheFormat) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  struct Case {
    std::vector<std::string> extra;
    std::string image;
  };
  const Case cases[] = {
      {{}, testing::twoImageFile565()},         {{"565"}, testing::twoImageFile565()},
      {{"555"}, testing::twoImageFile555()},    {{"555 "}, testing::twoImageFile565()},
      {{" 555"}, testing::twoImageFile565()},   {{"55"}, testing::twoImageFile565()},
      {{"5555"}, testing::twoImageFile565()},   {{""}, testing::twoImageFile565()},
      {{"rgb555"}, testing::twoImageFile565()},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {dir / "in.spr", dir / "out.s16"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const std::string name = c.extra.empty() ? "none" : "[" + c.extra[0] + "]";
    expectOutcome(run(args), {0, kConverted, ""}, name);
    EXPECT_EQ(readFile(dir / "out.s16"), c.image) << name;
  }
}

TEST(RunTest, FilesThatCannotBeOpenedOrCreated) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "earlier.s16", "earlier");
  fs::create_directory(dir / "folder");
  struct Case {
    std::string sprite;
    std::string image;
    std::string err;
  };
  const Case cases[] = {
      {dir / "missing.spr", dir / "earlier.s16",
       "Could not open sprite file: " + (dir / "missing.spr")},
      {"", dir / "earlier.s16", "Could not open sprite file: "},
      {dir / "folder", dir / "earlier.s16", "Could not open sprite file: " + (dir / "folder")},
      {dir / "in.spr", dir / "missing/out.s16",
       "Could not create image file: " + (dir / "missing/out.s16")},
      {dir / "in.spr", dir / "folder", "Could not create image file: " + (dir / "folder")},
      {dir / "in.spr", "", "Could not create image file: "},
  };
  for (const Case& c : cases) {
    expectOutcome(run({c.sprite, c.image}), {1, kBanner, c.err + "\n"}, c.err);
  }
  EXPECT_EQ(readFile(dir / "earlier.s16"), "earlier");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.spr", "earlier.s16", "folder"}));
}

TEST(RunTest, SameFileIsRefusedBeforeAnythingIsCreated) {
  TempDir dir;
  const std::string sprite = testing::twoImageSprite();
  writeFile(dir / "in.spr", sprite);
  fs::create_symlink("in.spr", dir / "link.s16");
  fs::create_hard_link(dir / "in.spr", dir / "hard.s16");
  for (const std::string& image :
       {dir / "in.spr", dir / "link.s16", dir / "hard.s16", dir.path() + "/./in.spr"}) {
    expectOutcome(run({dir / "in.spr", image}),
                  {1, kBanner, "Sprite file and image file are the same file: " + image + "\n"},
                  image);
  }
  EXPECT_EQ(readFile(dir / "in.spr"), sprite);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.spr", "link.s16", "hard.s16"}));
}

TEST(RunTest, DamagedSpriteFileLeavesTheTargetAlone) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite().substr(0, 21));
  writeFile(dir / "out.s16", "earlier");
  expectOutcome(run({dir / "in.spr", dir / "out.s16"}),
                {1, kBanner + "Starting conversion...\n",
                 "Damaged sprite file: " + (dir / "in.spr") +
                     ": image 1 needs bytes 20 to 21, but the file is 21 bytes long\n"},
                "damaged");
  EXPECT_EQ(readFile(dir / "out.s16"), "earlier");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.spr", "out.s16"}));
}

TEST(RunTest, ConversionReplacesALongerEarlierFile) {
  TempDir dir;
  writeFile(dir / "in.spr", std::string("\0\0", 2));
  writeFile(dir / "out.s16", std::string(100, 'x'));
  expectOutcome(run({dir / "in.spr", dir / "out.s16", "555"}), {0, kConverted, ""}, "empty");
  EXPECT_EQ(readFile(dir / "out.s16"), std::string(6, '\0'));
}

TEST(RunTest, WriteFailureIsReported) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  expectOutcome(run({dir / "in.spr", "/dev/full"}),
                {1, kBanner + "Starting conversion...\n",
                 "Could not write image file: /dev/full: No space left on device\n"},
                "full");
}

}  // namespace
}  // namespace zendrel
