// zendrel-view in-process: tables, contact sheets, messages and exit statuses.
#include "view/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "tests/support/png_files.h"
#include "tests/support/png_pixels.h"
#include "tests/support/run_outcome.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"
#include "view/contact_sheet.h"

namespace zendrel {
namespace {

using testing::packedSprite;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using Outcome = testing::RunOutcome;

// Runs zendrel-view in-process on the machine's file system and captures standard output, standard
// error and the exit status.
Outcome run(const std::vector<std::string>& args) {
  return testing::captured(
      [&](std::ostream& out, std::ostream& err) { return runView(args, out, err); });
}

testing::Picture readPng(const std::string& path) { return testing::decodePng(readFile(path)); }

// What every usage error ends with, after its own line: both synopsis lines and the hint to
// --help.
const std::string kUsageTail =
    "usage: zendrel-view <file> [<out.png>] [--split <dir>] [--c-header <out.h> [--name NAME]] "
    "[--as 565|555] [--swap-bytes] [--scale N] [--kind spr|s16] [--labels]\n"
    "       zendrel-view --palette <out.gpl|out.act|out.png>\n"
    "Try 'zendrel-view --help' for more.\n";

// Sound and damaged files of both kinds, each with its exit status; a damaged file writes nothing
// on standard error, and its problems show only in the table.
TEST(ViewRunTest, TablesAndExitStatusesOfSoundAndDamagedFiles) {
  TempDir dir;
  const std::string sprite = testing::twoImageSprite();
  writeFile(dir / "sound.spr", sprite);
  // One byte short at 21 bytes: the table shows image 1 needing bytes 20 to 21.
  writeFile(dir / "cut.spr", sprite.substr(0, 21));
  writeFile(dir / "sound.s16", testing::twoImageFile565());
  // Two bytes too many: the length is reported as damage though both images read ok, and the table
  // gives format 555.
  writeFile(dir / "long.S16", testing::twoImageFile555() + "xy");
  struct Case {
    std::string name;
    int status;
    std::string head;  // the lines after the file's name and before the rows
    std::string lastRow;
  };
  const Case cases[] = {
      {"sound.spr", 0, "kind    sprite file\nsize    22 bytes\nimages  2\nstatus  ok\n",
       "    1      20      1       2       2  ok\n"},
      {"cut.spr", 1,
       "kind    sprite file\nsize    21 bytes\nimages  2\nstatus  damaged: 1 of 2 images\n",
       "    1      20      1       2       2  needs bytes 20 to 21, but the file is 21 bytes "
       "long\n"},
      {"sound.s16", 0, "kind    image file\nsize    30 bytes\nformat  565\nimages  2\nstatus  ok\n",
       "    1      26      1       2       2  ok\n"},
      {"long.S16", 1,
       "kind    image file\nsize    32 bytes\nformat  555\nimages  2\n"
       "status  damaged: it is 32 bytes long, but 2 images of 4 pixels take 30 bytes\n",
       "    1      26      1       2       2  ok\n"},
  };
  for (const Case& c : cases) {
    const Outcome got = run({dir / c.name});
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.err, "") << c.name;
    // Everything up to the rows' headings is compared whole: the file line, the head and the blank
    // line before the rows.
    EXPECT_EQ(got.out.substr(0, got.out.find("index")),
              "file    " + (dir / c.name) + "\n" + c.head + "\n")
        << c.name;
    EXPECT_TRUE(got.out.ends_with(c.lastRow)) << c.name << ":\n" << got.out;
  }
}

TEST(ViewRunTest, SheetOfASpriteFile) {
  TempDir dir;
  // Image 1 has no pixels and takes no place: image 2 follows image 0.
  writeFile(dir / "in.spr",
            packedSprite({{2, 1, "\x01\x0B"}, {0, 3, ""}, {1, 2, std::string("\x00\x0E", 2)}}));
  // Images 2 × 1, 0 × 3 and 1 × 2; with 6 pixels around and between the ones drawn, the sheet is 6
  // + 2 + 6 + 1 + 6 = 21 wide and 6 + 2 + 6 = 14 high.
  const Outcome got = run({dir / "in.spr", dir / "out.png"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.err, "");
  EXPECT_TRUE(
      got.out.ends_with("    1      28      0       3       0  ok\n"
                        "    2      28      1       2       2  ok\n"
                        "Contact sheet written: " +
                        (dir / "out.png") + " (21 x 14 pixels, drawn as 565)\n"))
      << got.out;
  const testing::Picture sheet = readPng(dir / "out.png");
  ASSERT_EQ(sheet.width, 21u);
  // (7, 6) is image 0's second pixel, byte 0x0B; (14, 7) is image 2's second row at x 6 + 2 + 6 =
  // 14, byte 0x0E.
  EXPECT_EQ(sheet.at(7, 6), (Rgb{16, 8, 8}));     // palette index 11
  EXPECT_EQ(sheet.at(14, 7), (Rgb{24, 36, 49}));  // palette index 14
}

// A sheet drawn for showing goes to the rows given, row by row, with the
// same lines printed, and no file is written.
TEST(ViewRunTest, SheetShownInsteadOfWritten) {
  // Keeps every row it is given, width × 3 bytes of RGB each, to compare with the PNG that the
  // same arguments write.
  struct Rows : SheetRows {
    std::uint32_t width = 0;
    std::vector<std::string> rows;
    bool finished = false;
    Status start(std::uint32_t w, std::uint32_t /*height*/) override {
      width = w;
      return Status::ok();
    }
    Status writeRow(const std::uint8_t* rgb) override {
      rows.emplace_back(reinterpret_cast<const char*>(rgb), std::size_t{width} * 3);
      return Status::ok();
    }
    Status finish() override {
      finished = true;
      return Status::ok();
    }
  };
  TempDir dir;
  writeFile(dir / "in.s16", testing::twoImageFile565());
  const std::vector<std::string> args = {dir / "in.s16", dir / "out.png", "--swap-bytes"};
  // Without rows, the run writes out.png: the picture the shown rows must match byte for byte, and
  // the output lines the shown run must repeat.
  const Outcome written = run(args);
  Rows shown;
  const Outcome got = testing::captured([&](std::ostream& out, std::ostream& err) {
    return runView(args, out, err, FileSystem::machine(), false, &shown);
  });
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, written.out);
  EXPECT_EQ(got.err, "");
  ASSERT_TRUE(shown.finished);
  const testing::Picture sheet = readPng(dir / "out.png");
  ASSERT_EQ(shown.width, sheet.width);
  ASSERT_EQ(shown.rows.size(), sheet.height);
  std::string shownPixels;
  for (const std::string& row : shown.rows) shownPixels += row;
  EXPECT_EQ(shownPixels, std::string(reinterpret_cast<const char*>(sheet.pixels.data()),
                                     sheet.pixels.size() * 3));
  // With out.png removed, a run given rows must not create it again.
  std::filesystem::remove(dir / "out.png");
  testing::captured([&](std::ostream& out, std::ostream& err) {
    return runView(args, out, err, FileSystem::machine(), false, &shown);
  });
  EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

TEST(ViewRunTest, ScaleFromTheCommandLine) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  // Options may come before the file names.
  EXPECT_EQ(run({"--scale", "5", dir / "in.spr", dir / "out.png"}).status, 0);
  const testing::Picture sheet = readPng(dir / "out.png");
  // At scale 5 the images are 10 and 5 pixels wide and at most 10 high, with 6 around and between
  // them.
  EXPECT_EQ(sheet.width, 6u + 10 + 6 + 5 + 6);
  EXPECT_EQ(sheet.height, 6u + 10 + 6);
  EXPECT_EQ(sheet.at(10, 10), (Rgb{255, 255, 255}));
  // Image 0's second pixel covers x 11 to 15 and y 6 to 10; (16, 10) and (15, 11) lie just right
  // of it and just below it, on the checked background.
  EXPECT_EQ(sheet.at(11, 6), (Rgb{16, 8, 8}));
  EXPECT_EQ(sheet.at(15, 10), (Rgb{16, 8, 8}));
  EXPECT_EQ(sheet.at(16, 10), kCheckDark);
  EXPECT_EQ(sheet.at(15, 11), kCheckLight);
  // Image 1 is 1 × 2, so at scale 5 it covers x 22 to 26 and y 6 to 15.
  EXPECT_EQ(sheet.at(22, 15), (Rgb{255, 255, 255}));
  EXPECT_EQ(sheet.at(26, 11), (Rgb{255, 255, 255}));
  EXPECT_EQ(sheet.at(22, 10), (Rgb{0, 0, 0}));
}

// 0x0821 is palette index 11 in 555: read as 555 it shows the same colour as
// 0x1041 in 565; read as 565 the bits land in other channels.
TEST(ViewRunTest, ImageFilesAreDrawnAsTheirFlagSaysOrAsAsked) {
  TempDir dir;
  writeFile(dir / "in.s16", testing::twoImageFile555());
  struct Case {
    std::vector<std::string> as;
    std::string drawnAs;
    Rgb index11;
  };
  // Read as 555, 0x0821 has red 2, green 1 and blue 1, widened to 16, 8, 8; read as 565 it has red
  // 1, green 1 and blue 1, and the 6-bit green widens to 4, giving 8, 4, 8.
  const Case cases[] = {
      {{}, "555", {16, 8, 8}},
      {{"--as", "555"}, "555", {16, 8, 8}},
      {{"--as", "565"}, "565", {8, 4, 8}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {dir / "in.s16", dir / "out.png"};
    args.insert(args.end(), c.as.begin(), c.as.end());
    const Outcome got = run(args);
    EXPECT_EQ(got.status, 0) << c.drawnAs;
    EXPECT_TRUE(got.out.ends_with("drawn as " + c.drawnAs + ")\n")) << got.out;
    EXPECT_EQ(readPng(dir / "out.png").at(7, 6), c.index11) << c.drawnAs;
  }
}

// 0x1041 swapped is 0x4110: red 8, green 8, blue 16 in 565.
TEST(ViewRunTest, SheetWithBytesSwapped) {
  TempDir dir;
  writeFile(dir / "in.s16", testing::twoImageFile565());
  const Outcome got = run({dir / "in.s16", dir / "out.png", "--swap-bytes"});
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(got.out.ends_with("drawn as 565, bytes swapped)\n")) << got.out;
  // Each 5-bit value v widens to v × 8 + v / 4 and the 6-bit green to v × 4 + v / 16, so red 8,
  // green 8, blue 16 become 66, 32, 132.
  EXPECT_EQ(readPng(dir / "out.png").at(7, 6), (Rgb{66, 32, 132}));
}

// The header holds the file's bytes after the mark that lets a later run
// replace it; a damaged file is not written, nor a file of another kind
// replaced.
TEST(ViewRunTest, CHeaderOfAnImageFile) {
  TempDir dir;
  writeFile(dir / "in.s16", testing::twoImageFile565());
  writeFile(dir / "cut.s16", testing::twoImageFile565().substr(0, 29));
  writeFile(dir / "other.h", "#pragma once\n");
  // Without --name, the array takes its name from pets.h without the .h, as "(pets, 30 bytes)"
  // shows.
  const Outcome written = run({dir / "in.s16", "--c-header", dir / "pets.h"});
  EXPECT_EQ(written.status, 0);
  EXPECT_TRUE(
      written.out.ends_with("C header written: " + (dir / "pets.h") + " (pets, 30 bytes)\n"))
      << written.out;
  EXPECT_EQ(written.err, "");
  const std::string header = readFile(dir / "pets.h");
  EXPECT_TRUE(header.starts_with("/* Written by zendrel-view --c-header from in.s16; do not"));
  EXPECT_NE(header.find("static const uint8_t pets[30] = {\n    0x01, 0x00, 0x00, 0x00, 0x02,"),
            std::string::npos);

  // A second run replaces the header the first one wrote, and --name renames the array.
  const Outcome again = run({dir / "in.s16", "--c-header", dir / "pets.h", "--name", "icons"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(readFile(dir / "pets.h").find("icons[30]"), std::string::npos);

  struct Case {
    std::string file;
    std::string header;
    std::string err;
  };
  // Each refusal still prints the table first and exits 1; other.h stays as it was, and no cut.h
  // or in.h is left behind.
  const Case refused[] = {
      {dir / "cut.s16", dir / "cut.h",
       "Damaged image file: " + (dir / "cut.s16") +
           ": it will not be written as C (the table shows what is wrong)"},
      {dir / "in.s16", dir / "other.h",
       "Will not replace " + (dir / "other.h") +
           ": it is not a C header written by zendrel-view (remove it first)"},
      {dir / "in.s16", dir / "missing/in.h",
       "Could not create C header: " + (dir / "missing/in.h")},
  };
  for (const Case& c : refused) {
    const Outcome got = run({c.file, "--c-header", c.header});
    EXPECT_EQ(got.status, 1) << c.err;
    EXPECT_TRUE(got.out.starts_with("file    ")) << c.err;
    EXPECT_EQ(got.err, c.err + "\n");
  }
  EXPECT_EQ(readFile(dir / "other.h"), "#pragma once\n");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.s16", "cut.s16", "other.h", "pets.h"}));
}

// A sheet, a header and a split in one run: each is written, the split last.
TEST(ViewRunTest, SheetHeaderAndSplitTogether) {
  TempDir dir;
  writeFile(dir / "in.s16", testing::twoImageFile565());
  // The sheet comes first, the header next and the split last, so the split's message ends the
  // output.
  const Outcome got =
      run({dir / "in.s16", dir / "out.png", "--split", dir / "parts", "--c-header", dir / "in.h"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_NE(got.out.find("Contact sheet written: "), std::string::npos);
  EXPECT_NE(got.out.find("C header written: "), std::string::npos);
  EXPECT_TRUE(got.out.ends_with("Images written: " + (dir / "parts") +
                                "/images.txt and 2 "
                                "pictures\n"))
      << got.out;
  EXPECT_NE(readFile(dir / "in.h").find("0xff, 0xff, 0x41, 0x10, 0x00, 0x00, 0xff, 0xff,\n};"),
            std::string::npos);
  // Picture 0001.png is image 1, which is 1 × 2, so it is 2 pixels high.
  EXPECT_EQ(readPng(dir / "parts/0001.png").height, 2u);
}

TEST(ViewRunTest, SheetOfADamagedFileMarksTheDamage) {
  TempDir dir;
  writeFile(dir / "cut.spr", testing::twoImageSprite().substr(0, 21));
  // cut.spr lacks the last byte of image 1, which lies at x 6 + 2 + 6 = 14: its first pixel at
  // (14, 6) is drawn, the missing one at (14, 7) shows the dark check, and the damage mark lies
  // beside and below it.
  const Outcome got = run({dir / "cut.spr", dir / "out.png"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.err, "");
  const testing::Picture sheet = readPng(dir / "out.png");
  EXPECT_EQ(sheet.at(14, 6), (Rgb{0, 0, 0}));
  EXPECT_EQ(sheet.at(14, 7), kCheckDark);
  EXPECT_EQ(sheet.at(13, 7), kDamageMark);
  EXPECT_EQ(sheet.at(15, 9), kDamageMark);
  EXPECT_EQ(sheet.at(5, 6), kCheckLight);
}

TEST(ViewRunTest, HelpAndUsageErrors) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: zendrel-view <file> [<out.png>]")) << help.out;
  EXPECT_TRUE(help.out.ends_with("e.g. zendrel-view pets.s16 pets.png --as 555 --scale 4\n"));
  EXPECT_EQ(help.err, "");
  // An empty command line and a scale of 0, outside 1 to 64, are both usage errors: status 2 and
  // nothing on standard output.
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "Missing the file to show"},
           {{"a.spr", "--scale", "0"}, "Wrong value for --scale: 0 (a whole number from 1 to 64)"},
       }) {
    const Outcome got = run(args);
    EXPECT_EQ(got.status, 2) << error;
    EXPECT_EQ(got.out, "") << error;
    const std::string expected = error + "\n";
    EXPECT_EQ(got.err, expected + kUsageTail);
  }
}

// For people who draw, every source file is a PNG picture: the viewer
// replaces only a picture it wrote itself (or an empty file), and says so of
// any other, and of the sprite or image file typed in the wrong place.
TEST(ViewRunTest, OnlyPicturesTheViewerWroteAreReplaced) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  testing::PngToWrite art = testing::pngPicture(2, 2, PNG_COLOR_TYPE_RGB);
  art.samples.assign(12, 90);
  const std::string drawing = testing::writePng(art);
  // earlier.png is written by the viewer itself, so it is among the files that may be replaced.
  ASSERT_EQ(run({dir / "in.spr", dir / "earlier.png"}).status, 0);
  struct Case {
    std::string earlier;
    std::string refusal;  // empty when replaced
  };
  const Case cases[] = {
      {"", ""},
      {readFile(dir / "earlier.png"), ""},
      {drawing, "it is a picture that zendrel-view did not write (remove it first)"},
      {testing::twoImageFile565(), "it is an image file; are the arguments the wrong way round?"},
      {testing::twoImageSprite(), "it is a sprite file; are the arguments the wrong way round?"},
  };
  for (const Case& c : cases) {
    // Each earlier content is tried under the sheet's name and under --palette with the same .png
    // name, and both must accept or refuse it alike.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{dir / "in.spr", dir / "out.png"},
          std::vector<std::string>{"--palette", dir / "out.png"}}) {
      writeFile(dir / "out.png", c.earlier);
      const Outcome got = run(args);
      EXPECT_EQ(got.status, c.refusal.empty() ? 0 : 1) << args[0];
      EXPECT_EQ(got.err, c.refusal.empty()
                             ? ""
                             : "Will not replace " + (dir / "out.png") + ": " + c.refusal + "\n");
      if (!c.refusal.empty()) {
        // A refused file is left exactly as it was.
        EXPECT_EQ(readFile(dir / "out.png"), c.earlier);
      }
    }
  }
  std::filesystem::create_directory(dir / "split");
  // The split refuses, in the same words, to replace a picture under one of its names that it did
  // not write.
  writeFile(dir / "split/0001.png", drawing);
  EXPECT_EQ(run({dir / "in.spr", "--split", dir / "split"}).err,
            "Will not replace " + (dir / "split/0001.png") +
                ": it is a picture that zendrel-view did not write (remove it first)\n");
  EXPECT_EQ(readFile(dir / "split/0001.png"), drawing);
}

// A sheet named as one of the files a split writes would be replaced by it.
TEST(ViewRunTest, SheetThatTheSplitWouldReplace) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  std::filesystem::create_directory(dir / "f4");
  // "f4/./0001.png" names the same file as "f4/0001.png", so the check does not rest on the text
  // of the name; f4 stays empty because the check comes before anything is written.
  for (const std::string sheet : {"f4/0000.png", "f4/./0001.png"}) {
    const Outcome got = run({dir / "in.spr", dir / sheet, "--split", dir / "f4"});
    EXPECT_EQ(got.status, 2) << sheet;
    EXPECT_EQ(got.err, "Contact sheet would be replaced by a file of the split: " + (dir / sheet) +
                           "\n" + kUsageTail);
    EXPECT_EQ(testing::entriesOf(dir / "f4"), std::set<std::string>{}) << sheet;
  }
  // A sheet in the split's directory is accepted under a name the split does not use.
  EXPECT_EQ(run({dir / "in.spr", dir / "f4/sheet.png", "--split", dir / "f4"}).status, 0);
}

TEST(ViewRunTest, FilesThatCannotBeReadOrWritten) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "in.spr.png", testing::twoImageSprite());
  std::filesystem::create_directory(dir / "folder.s16");
  struct Case {
    std::vector<std::string> args;
    int status;
    bool table;
    std::string err;
  };
  // Opening fails for a missing file and for a directory, each message naming the kind read; a
  // sheet that cannot be created fails before the table is printed; /dev/full takes the open but
  // not the bytes, so only that failure comes after the table.
  const Case cases[] = {
      {{dir / "missing.spr"}, 1, false, "Could not open sprite file: " + (dir / "missing.spr")},
      {{dir / "folder.s16"}, 1, false, "Could not open image file: " + (dir / "folder.s16")},
      {{dir / "in.spr", dir / "in.spr"},
       2,
       false,
       "Contact sheet would replace the file it shows: " + (dir / "in.spr") + "\n" + kUsageTail},
      {{dir / "in.spr", dir / "missing/out.png"},
       1,
       false,
       "Could not create contact sheet: " + (dir / "missing/out.png")},
      {{dir / "in.spr", dir / "in.spr.png"},
       1,
       false,
       "Will not replace " + (dir / "in.spr.png") +
           ": it is a sprite file; are the arguments the wrong way round?"},
      {{dir / "in.spr", "/dev/full"},
       1,
       true,
       "Could not write contact sheet: /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    const Outcome got = run(c.args);
    EXPECT_EQ(got.status, c.status) << c.err;
    EXPECT_EQ(got.out.starts_with("file    "), c.table) << c.err;
    EXPECT_EQ(got.err, c.err.ends_with("\n") ? c.err : c.err + "\n");
  }
  // Neither input is touched, and no failed output is left in the directory.
  EXPECT_EQ(readFile(dir / "in.spr"), testing::twoImageSprite());
  EXPECT_EQ(readFile(dir / "in.spr.png"), testing::twoImageSprite());
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.spr", "in.spr.png", "folder.s16"}));
}

// The sheet is always a PNG picture: a name that says otherwise is a wrong
// command line, unless the bytes go to a pipe or a device, whatever its name.
TEST(ViewRunTest, SheetNamesMustSayPng) {
  TempDir dir;
  writeFile(dir / "in.spr", testing::twoImageSprite());
  // link.png is refused because the link leads to real.jpg, a name without .png.
  std::filesystem::create_symlink("real.jpg", dir / "link.png");
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  for (const std::string& name : {dir / "out.jpg", dir / "out", dir / "link.png"}) {
    const Outcome got = run({dir / "in.spr", name});
    EXPECT_EQ(got.status, 2) << name;
    EXPECT_EQ(got.out, "");
    std::string expected = "Not a PNG name for the contact sheet: " + name;
    expected += " (the sheet is always a PNG picture; name it .png)\n" + kUsageTail;
    EXPECT_EQ(got.err, expected);
  }
  // The .png check ignores case, and a device takes the sheet whatever its name.
  EXPECT_EQ(run({dir / "in.spr", dir / "OUT.PNG"}).status, 0);
  EXPECT_EQ(run({dir / "in.spr", "/dev/null"}).status, 0);
  std::string piped;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
  // thread during the run.
  std::thread reader([&] { piped = readFile(dir / "pipe.jpg"); });
  EXPECT_EQ(run({dir / "in.spr", dir / "pipe.jpg"}).status, 0);
  reader.join();
  // The bytes that came through the pipe begin with the PNG signature.
  EXPECT_TRUE(piped.starts_with("\x89PNG"));
  // Of the runs that succeeded, only OUT.PNG leaves a new entry behind.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"in.spr", "link.png", "pipe.jpg", "OUT.PNG"}));
}

TEST(ViewRunTest, VersionLikeEveryProgram) {
  // --version ends the run before the file named after it is looked at.
  const Outcome got = run({"--version", "whatever.spr"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "ZENDREL-VIEW V0.3 - Copyright (c) 2026 the zendrel authors\n");
  EXPECT_EQ(got.err, "");
}

TEST(ViewRunTest, SheetTooLargeIsRefused) {
  TempDir dir;
  writeFile(dir / "wide.spr", packedSprite({{512, 1, std::string(512, '\x01')}}));
  // One image 512 wide at scale 64 is 32768 pixels, plus 6 on each side, giving 32780; its height
  // is 64 + 12 = 76.
  const Outcome got = run({dir / "wide.spr", dir / "out.png", "--scale", "64"});
  EXPECT_EQ(got.status, 1);
  // The table is still printed in full before the sheet is refused.
  EXPECT_TRUE(
      got.out.ends_with("status  ok\n\nindex  offset  width  height  pixels  status\n"
                        "    0      10    512       1     512  ok\n"));
  EXPECT_EQ(got.err, "Contact sheet too large: " + (dir / "out.png") +
                         ": 32780 x 76 pixels, more than 32768 x 32768\n");
  // The refused sheet leaves no file behind.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"wide.spr"}));
  // At scale 63 the width is 63 × 512 + 12 = 32268, inside the limit.
  EXPECT_EQ(run({dir / "wide.spr", dir / "out.png", "--scale", "63"}).status, 0);
}

}  // namespace
}  // namespace zendrel
