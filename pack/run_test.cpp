// zendrel-pack in-process: sprite files, lines, messages and exit statuses.
#include "pack/run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "colour/palette.h"
#include "colour/rgb.h"
#include "tests/support/png_files.h"
#include "tests/support/run_outcome.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"

namespace zendrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using Outcome = testing::RunOutcome;

// Uses runPack's defaults, the machine's file system and an err that is not a terminal, so no
// progress lines reach err and every expected err below can be compared whole.
Outcome run(const std::vector<std::string>& args) {
  return testing::captured(
      [&](std::ostream& out, std::ostream& err) { return runPack(args, out, err); });
}

// An 8-bit RGB PNG of `width` × `height` pixels of these palette indices'
// colours, optionally with a gAMA chunk of 1.0.
std::string pngOf(std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& indices, bool linearGamma = false) {
  testing::PngToWrite picture = testing::pngPicture(width, height, PNG_COLOR_TYPE_RGB);
  for (std::uint8_t index : indices) {
    // Each index becomes the 8-bit RGB of its 565 palette colour, so the packer finds that same
    // index again and the tests can expect 0 not palette colours and the indices back as pixel
    // bytes.
    const Rgb c = toRgb(palette565[index], PixelFormat::Rgb565);
    picture.samples.insert(picture.samples.end(), {c.red, c.green, c.blue});
  }
  picture.linearGamma = linearGamma;
  return testing::writePng(picture);
}

// The two lines that follow a usage error's own message on err.
const std::string kUsageTail =
    "usage: zendrel-pack -o <out.spr> [options] <in.png | @list.txt>...\n"
    "Try 'zendrel-pack --help' for more.\n";

TEST(PackRunTest, PicturesAndListsBecomeOneSpriteFile) {
  TempDir dir;
  writeFile(dir / "a.png", pngOf(2, 1, {1, 11}));
  std::filesystem::create_directory(dir / "sub");
  writeFile(dir / "sub/b.png", pngOf(1, 2, {0, 1}, true));  // gAMA 1.0 changes nothing
  // "empty 0x7" is an image without pixels. "b.png" is found beside the list, in sub, not beside
  // the program's working directory, as the expected line for sub/b.png shows.
  writeFile(dir / "sub/list.txt", "empty 0x7\nb.png\n");
  // A leading "@" makes the argument an image list; its images come in order after a.png's.
  const Outcome got = run({"-o", dir / "out.spr", dir / "a.png", "@" + (dir / "sub/list.txt")});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.err, "");
  // The empty image gets no line of its own but counts in the total: 3 images, and 2 + 0 + 2 = 4
  // pixels.
  EXPECT_EQ(got.out, (dir / "a.png") + ": 2 x 1, 2 pixels, 0 not palette colours\n" +
                         (dir / "sub/b.png") + ": 1 x 2, 2 pixels, 0 not palette colours\n" +
                         "Sprite file written: " + (dir / "out.spr") +
                         ": 3 images, 4 pixels, 0 not palette colours\n");
  // Each entry's first number is where its pixels start: 26 plus a.png's 2 bytes gives 28, and the
  // empty 0x7 image adds none, so b.png starts at 28 too.
  EXPECT_EQ(readFile(dir / "out.spr"), testing::headerTable({{26, 2, 1}, {28, 0, 7}, {28, 1, 2}}) +
                                           testing::bytesOf({1, 11, 0, 1}));
}

TEST(PackRunTest, TilesDitherAndQuiet) {
  TempDir dir;
  writeFile(dir / "sheet.png", pngOf(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
  // --dither comes after the input, so options may follow pictures; -q leaves out empty.
  const Outcome got = run({"-q", "-o", dir / "out.spr", "--tile", "2x2", dir / "sheet.png",
                           "--dither", "floyd-steinberg"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "");
  // The 4 × 2 sheet in 2 × 2 tiles gives 2 images; the second starts at 18 + 4 = 22.
  EXPECT_EQ(readFile(dir / "out.spr"),
            testing::headerTable({{18, 2, 2}, {22, 2, 2}}) + std::string(8, '\x01'));
}

TEST(PackRunTest, ColoursThatAreNoPaletteColourAreCounted) {
  TempDir dir;
  testing::PngToWrite red = testing::pngPicture(1, 1, PNG_COLOR_TYPE_RGB);
  // Pure red matches no palette colour exactly. With one pixel the line is singular ("1 pixel", "1
  // not a palette colour"), and only its start is compared since the distance figures follow.
  red.samples = {255, 0, 0};
  writeFile(dir / "red.png", testing::writePng(red));
  const Outcome got = run({"-o", dir / "out.spr", dir / "red.png"});
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(got.out.starts_with((dir / "red.png") +
                                  ": 1 x 1, 1 pixel, 1 not a palette colour (distance mean "))
      << got.out;
}

TEST(PackRunTest, HelpVersionAndUsageErrors) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: zendrel-pack -o <out.spr>")) << help.out;
  EXPECT_EQ(run({"--version"}).out, "ZENDREL-PACK V0.3 - Copyright (c) 2026 the zendrel authors\n");
  const Outcome usage = run({"a.png"});
  // A wrong command line exits 2 and writes nothing to out, only the reason and the usage tail to
  // err.
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_EQ(usage.err, "Missing the sprite file to write (-o <out.spr>)\n" + kUsageTail);
}

// Each failure says what is wrong in one line, and no sprite file appears.
TEST(PackRunTest, FailuresWriteNothing) {
  TempDir dir;
  writeFile(dir / "a.png", pngOf(2, 1, {1, 11}));
  // Thirty bytes stop inside the IHDR chunk, short of the 33 that the signature, IHDR and its CRC
  // take, hence "ends before its image data".
  writeFile(dir / "cut.png", pngOf(2, 1, {1, 11}).substr(0, 30));
  writeFile(dir / "wide.png", pngOf(65536, 1, std::vector<std::uint8_t>(65536, 9)));
  writeFile(dir / "bad.txt", "a.png\nempty 3x3\n");
  // notes.spr is not a sprite file. It serves both as a file the packer must not overwrite and,
  // read as a list, as an input that is also the output.
  writeFile(dir / "notes.spr", "shopping list");
  testing::PngToWrite see = testing::pngPicture(1, 1, PNG_COLOR_TYPE_RGBA);
  see.samples = {0, 0, 0, 0};
  writeFile(dir / "clear.png", testing::writePng(see));
  const std::string out = dir / "out.spr";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"-o", out, dir / "missing.png"},
       "Could not read picture: " + (dir / "missing.png") + ": No such file or directory"},
      {{"-o", out, dir / "cut.png"},
       "Damaged picture: " + (dir / "cut.png") + ": it ends before its image data"},
      {{"-o", out, "@" + (dir / "bad.txt")},
       "Damaged image list: " + (dir / "bad.txt") +
           ": line 2: \"empty 3x3\" has pixels (an image without them is W or H 0)"},
      {{"-o", out, "@" + (dir / "none.txt")},
       "Could not read image list: " + (dir / "none.txt") + ": No such file or directory"},
      {{"-o", out, dir / "wide.png"},
       "Picture too large: " + (dir / "wide.png") +
           ": it is 65536 x 1 pixels, more than 65535 on a side; cut it into tiles with --tile"},
      {{"-o", out, "--tile", "3x1", dir / "a.png"},
       "Could not pack " + (dir / "a.png") +
           ": it is 2 x 1 pixels, not a whole number of tiles of 3 x 1"},
      {{"-o", out, dir / "clear.png"},
       "Could not pack " + (dir / "clear.png") +
           ": pixel 0, 0 is transparent (alpha 0); give the index such pixels take with "
           "--transparent N"},
      {{"-o", dir / "notes.spr", "@" + (dir / "notes.spr")},
       "Sprite file would replace a file it is made of: " + (dir / "notes.spr")},
      {{"-o", dir / "notes.spr", dir / "a.png"},
       "Will not replace " + (dir / "notes.spr") + ": it is not a sprite file (remove it first)"},
      {{"-o", dir / "missing/out.spr", dir / "a.png"},
       "Could not create sprite file: " + (dir / "missing/out.spr")},
  };
  // Every case must exit 1 with exactly one line on err.
  for (const Case& c : cases) {
    const Outcome got = run(c.args);
    EXPECT_EQ(got.status, 1) << c.err;
    EXPECT_EQ(got.err, c.err + "\n");
    // The directory holds exactly the files written above after every case, so a failed run leaves
    // neither out.spr nor any other file behind.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.png", "cut.png", "wide.png", "bad.txt",
                                                    "notes.spr", "clear.png"}));
  }
  // The refused output was left as it was.
  EXPECT_EQ(readFile(dir / "notes.spr"), "shopping list");
}

// What a picture's header says is enough to refuse it, before any picture is
// packed: these pictures' image data is no zlib stream at all, and still
// each is refused for its size, not as damaged (though reading ahead may
// already have found the damage).
TEST(PackRunTest, RefusedByTheirHeadersBeforePacking) {
  TempDir dir;
  const auto claiming = [](std::uint32_t width, std::uint32_t height) {
    // Only the IHDR claim is real; the 64 'x' bytes of IDAT are no zlib stream, so any case that
    // decoded pixels would fail as damaged instead.
    return testing::pngSignature() +
           testing::pngChunk("IHDR", testing::ihdrData(width, height, 8, PNG_COLOR_TYPE_RGB)) +
           testing::pngChunk("IDAT", std::string(64, 'x')) + testing::pngChunk("IEND", "");
  };
  writeFile(dir / "bomb.png", claiming(4096, 4096));
  writeFile(dir / "wide.png", claiming(1048576, 512));
  writeFile(dir / "odd.png", claiming(4097, 4096));
  writeFile(dir / "big.png", claiming(16384, 16384));
  writeFile(dir / "a.png", pngOf(2, 1, {1, 11}));
  const std::string out = dir / "out.spr";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--tile", "1x1", dir / "bomb.png"},
       "Sprite file too large: " + out +
           ": the pictures make more than the 65535 images a sprite file can hold"},
      {{dir / "wide.png"},
       "Picture too large: " + (dir / "wide.png") +
           ": it is 1048576 x 512 pixels, more than 65535 on a side; cut it into tiles with "
           "--tile"},
      {{"--tile", "2x2", dir / "a.png", dir / "odd.png"},
       "Could not pack " + (dir / "a.png") +
           ": it is 2 x 1 pixels, not a whole number of tiles of 2 x 2"},
      {{"--tile", "4096x1", dir / "bomb.png", dir / "odd.png"},
       "Could not pack " + (dir / "odd.png") +
           ": it is 4097 x 4096 pixels, not a whole number of tiles of 4096 x 1"},
      {{"--image-file", dir / "out.s16", dir / "big.png", dir / "big.png", dir / "big.png",
        dir / "big.png", dir / "big.png", dir / "big.png", dir / "big.png", dir / "big.png",
        dir / "big.png"},
       "Image file too large: " + (dir / "out.s16") +
           ": image 8 would start at byte 4294967374, past the last offset an image file can "
           "hold (4294967295)"},
  };
  for (const Case& c : cases) {
    // Every case writes to the same out.spr quietly, so err holds only the failure.
    std::vector<std::string> args = {"-q", "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome got = run(args);
    EXPECT_EQ(got.status, 1) << c.err;
    EXPECT_EQ(got.err, c.err + "\n");
    // Neither out.spr nor out.s16 appears.
    EXPECT_EQ(dir.entries(),
              (std::set<std::string>{"bomb.png", "wide.png", "odd.png", "big.png", "a.png"}));
  }
}

// --image-file writes the image file of the same images, in the format
// asked, and only when both files can be written is either in place.
TEST(PackRunTest, TheImageFileTooInOneStep) {
  TempDir dir;
  writeFile(dir / "a.png", pngOf(2, 1, {1, 11}));
  writeFile(dir / "b.png", pngOf(1, 2, {0, 1}));
  const Outcome got =
      run({"-o", dir / "out.spr", "--image-file", dir / "out.s16", dir / "a.png", dir / "b.png"});
  EXPECT_EQ(got.status, 0) << got.err;
  // Without --format the image file is written as 565, which the line names.
  EXPECT_TRUE(got.out.ends_with("Image file written: " + (dir / "out.s16") + " (565)\n"));
  EXPECT_EQ(readFile(dir / "out.spr"), testing::twoImageSprite());
  EXPECT_EQ(readFile(dir / "out.s16"), testing::twoImageFile565());
  // A second run replaces out.s16 with the 555 form of the same two images.
  ASSERT_EQ(run({"-q", "-o", dir / "out.spr", "--image-file", dir / "out.s16", "--format", "555",
                 dir / "a.png", dir / "b.png"})
                .status,
            0);
  EXPECT_EQ(readFile(dir / "out.s16"), testing::twoImageFile555());
  const Outcome full =
      run({"-q", "-o", dir / "new.spr", "--image-file", "/dev/full", dir / "a.png", dir / "b.png"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "Could not write image file: /dev/full: No space left on device\n");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.png", "b.png", "out.spr", "out.s16"}))
      << "no sprite file without its image file";
}

// A transparent index is a colour key on the device: an opaque pixel of the
// same 16-bit colour would vanish with the transparent ones, which is said.
TEST(PackRunTest, OpaquePixelsOfTheKeyColourAreReported) {
  TempDir dir;
  testing::PngToWrite picture = testing::pngPicture(3, 2, PNG_COLOR_TYPE_RGBA);
  // Row 0 is transparent, white and a purple; row 1 is opaque black, transparent black and opaque
  // black.
  picture.samples = {0, 0, 0, 0,   255, 255, 255, 255, 90, 20, 200, 255,
                     0, 0, 0, 255, 0,   0,   0,   0,   0,  0,  0,   255};
  writeFile(dir / "key.png", testing::writePng(picture));
  const Outcome black = run({"-q", "-o", dir / "out.spr", "--transparent", "243", dir / "key.png"});
  EXPECT_EQ(black.status, 0);
  // Index 243's colour is 0x0000 in 565, the same as opaque black. Only the first such pixel, x 0
  // and y 1, is named, though pixel 2, 1 matches too. The run still succeeds.
  EXPECT_EQ(black.err, "Warning: " + (dir / "key.png") +
                           ": pixel 0, 1 is opaque but takes the colour of the transparent index "
                           "243 (0x0000 in 565): a device that skips that colour skips it too\n");
  // No opaque pixel here has index 40's colour, so nothing is said.
  const Outcome unused = run({"-q", "-o", dir / "out.spr", "--transparent", "40", dir / "key.png"});
  EXPECT_EQ(unused.status, 0);
  EXPECT_EQ(unused.err, "");
}

// A PNG animation packs its first frame, and says so; a file the other
// programs take is named for what it is.
TEST(PackRunTest, AnimationsAndFilesOfAnotherKind) {
  TempDir dir;
  testing::PngToWrite animated = testing::pngPicture(2, 1, PNG_COLOR_TYPE_RGB);
  animated.samples = {0, 0, 0, 255, 255, 255};
  // An acTL chunk before the image data is what marks the picture as animated.
  animated.afterHeader = testing::pngChunk("acTL", std::string("\0\0\0\x02\0\0\0\0", 8));
  writeFile(dir / "moving.png", testing::writePng(animated));
  writeFile(dir / "sprites.spr", testing::twoImageSprite());
  writeFile(dir / "images.s16", testing::twoImageFile565());
  const Outcome got = run({"-o", dir / "out.spr", dir / "moving.png"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_TRUE(got.out.starts_with((dir / "moving.png") + ": 2 x 1 (animated: its first frame), "))
      << got.out;
  // Files the other programs read are recognised by content and refused by kind, with the program
  // that turns them into pictures.
  for (const std::string name : {"sprites.spr", "images.s16"}) {
    const std::string kind = name.ends_with(".spr") ? "a sprite file" : "an image file";
    EXPECT_EQ(run({"-o", dir / "out.spr", dir / name}).err,
              "Not a PNG picture: " + (dir / name) + ": it is " + kind +
                  "; zendrel-view --split makes pictures of its images\n");
  }
}

// 65536 tiles of one pixel are one image more than a sprite file holds.
TEST(PackRunTest, MoreImagesThanASpriteFileHolds) {
  TempDir dir;
  // One row of 65536 pixels can be read, and only its 1 × 1 tiling overflows the sprite file.
  writeFile(dir / "row.png", pngOf(65536, 1, std::vector<std::uint8_t>(65536, 9)));
  const Outcome got = run({"-q", "-o", dir / "out.spr", "--tile", "1x1", dir / "row.png"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.err, "Sprite file too large: " + (dir / "out.spr") +
                         ": the pictures make more than the 65535 images a sprite file can hold\n");
  // Only the input remains: no partial sprite file is left.
  EXPECT_EQ(dir.entries(), std::set<std::string>{"row.png"});
}

}  // namespace
}  // namespace zendrel
