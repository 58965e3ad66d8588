// zendrel-view's command line: names, options, kinds and usage errors.
#include "view/command_line.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

// Brackets each argument so an empty one still shows, as "[]", in failure messages.
std::string nameOf(const std::vector<std::string>& args) {
  std::string name;
  for (const std::string& arg : args) name += "[" + arg + "]";
  return name;
}

// Extension case is ignored, only the name's end counts (a folder named "dir.s16" does not
// matter), and after "--" even "-h" or "--b.png" are names.
TEST(ViewCommandLineTest, AcceptedCommandLines) {
  using enum FileKind;
  using enum PixelFormat;
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string sheet;
    FileKind kind;
    std::optional<PixelFormat> drawAs;
    unsigned scale;
  };
  // Each row gives the arguments, then the expected file, sheet, kind, --as format and scale.
  const Case cases[] = {
      {{"a.spr"}, "a.spr", "", Sprite, std::nullopt, 1},
      {{"A.SPR"}, "A.SPR", "", Sprite, std::nullopt, 1},
      {{"\xC3\xA4.sPr"}, "\xC3\xA4.sPr", "", Sprite, std::nullopt, 1},
      {{"dir.s16/a.S16"}, "dir.s16/a.S16", "", Image, std::nullopt, 1},
      {{"a.s16", "a.png"}, "a.s16", "a.png", Image, std::nullopt, 1},
      {{"--as", "555", "a.s16", "--scale", "4", "a.png"}, "a.s16", "a.png", Image, Rgb555, 4},
      {{"a.s16", "--as", "565", "--as", "555"}, "a.s16", "", Image, Rgb555, 1},
      {{"a.s16", "--scale", "64"}, "a.s16", "", Image, std::nullopt, 64},
      {{"pets.bin", "--kind", "spr"}, "pets.bin", "", Sprite, std::nullopt, 1},
      {{"--kind", "s16", "a.spr"}, "a.spr", "", Image, std::nullopt, 1},
      {{"--", "-a.spr", "--b.png"}, "-a.spr", "--b.png", Sprite, std::nullopt, 1},
      {{"-", "--kind", "spr"}, "-", "", Sprite, std::nullopt, 1},
      {{"--kind", "spr", "--", "-h"}, "-h", "", Sprite, std::nullopt, 1},
      {{"a.spr", "--", "--help.png"}, "a.spr", "--help.png", Sprite, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    ViewOptions options;
    std::string error;
    // ASSERT stops the test at the first refused line, printing the arguments and the parser's
    // error.
    ASSERT_TRUE(parseViewCommandLine(c.args, options, error)) << nameOf(c.args) << ": " << error;
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.file, c.file) << nameOf(c.args);
    EXPECT_EQ(options.sheet, c.sheet) << nameOf(c.args);
    EXPECT_EQ(options.kind, c.kind) << nameOf(c.args);
    EXPECT_EQ(options.drawAs, c.drawAs) << nameOf(c.args);
    // Defaults show up here too: no --scale gives 1, no --as leaves drawAs empty.
    EXPECT_EQ(options.scale, c.scale) << nameOf(c.args);
  }
}

TEST(ViewCommandLineTest, LabelsAndVersion) {
  ViewOptions options;
  std::string error;
  ASSERT_TRUE(parseViewCommandLine({"a.spr", "--labels", "a.png"}, options, error));
  EXPECT_TRUE(options.labels);
  // --version short-circuits the parse, so the unknown --bogus is never reported.
  ASSERT_TRUE(parseViewCommandLine({"--version", "--bogus"}, options, error));
  EXPECT_TRUE(options.version);
  // After "--" the word is the file's name, so version stays false; --kind is needed because
  // "--version" has no extension.
  ASSERT_TRUE(parseViewCommandLine({"--kind", "spr", "--", "--version"}, options, error));
  EXPECT_FALSE(options.version);
  EXPECT_EQ(options.file, "--version");
}

TEST(ViewCommandLineTest, CHeaderAndSwappedBytes) {
  struct Case {
    std::vector<std::string> args;
    std::string cHeader;
    std::string cName;
    bool swapBytes;
  };
  // A derived name drops the folder and extension and prefixes "_" before a digit; --name wins and
  // may come before the file; --kind s16 lets a .spr name be written as a header.
  const Case cases[] = {
      {{"a.s16"}, "", "", false},
      {{"a.s16", "--swap-bytes", "a.png"}, "", "", true},
      {{"a.s16", "--c-header", "out/pets.h"}, "out/pets.h", "pets", false},
      {{"--name", "icons_2", "a.s16", "--c-header", "pets.h"}, "pets.h", "icons_2", false},
      {{"a.s16", "--c-header", "2x-pets.h"}, "2x-pets.h", "_2x_pets", false},
      {{"--kind", "s16", "a.spr", "--c-header", "a.h"}, "a.h", "a", false},
  };
  for (const Case& c : cases) {
    ViewOptions options;
    std::string error;
    ASSERT_TRUE(parseViewCommandLine(c.args, options, error)) << nameOf(c.args) << ": " << error;
    EXPECT_EQ(options.cHeader, c.cHeader) << nameOf(c.args);
    EXPECT_EQ(options.cName, c.cName) << nameOf(c.args);
    EXPECT_EQ(options.swapBytes, c.swapBytes) << nameOf(c.args);
  }
}

TEST(ViewCommandLineTest, HelpWinsOverEverythingElse) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"a.spr", "--bogus", "-h"}, {"--scale", "0", "--help"}}) {
    ViewOptions options;
    std::string error;
    EXPECT_TRUE(parseViewCommandLine(args, options, error)) << nameOf(args);
    EXPECT_TRUE(options.help) << nameOf(args);
  }
}

TEST(ViewCommandLineTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The shared ending of every --scale error, so each case spells out only the rejected value.
  const std::string scaleWanted = " (a whole number from 1 to 64)";
  // Each case pairs a refused command line with the exact one-line error expected, covering names,
  // options, values, --palette, --c-header and --name conflicts, and kinds that no extension tells
  // ("spr" has no dot, so it is no extension).
  const Case cases[] = {
      {{}, "Missing the file to show"},
      {{"--as", "555"}, "Missing the file to show"},
      {{"a.spr", "b.png", "c.png"},
       "Too many names: c.png (one file to show and one contact sheet at most)"},
      {{"a.spr", ""}, "Empty name for the contact sheet"},
      {{"a.spr", "--split", ""}, "Empty name for --split"},
      {{"--palette", "p.txt"}, "Wrong name for --palette: p.txt (end it in .gpl, .act or .png)"},
      {{"--palette", "p.gpl", "a.spr"},
       "Too many names: a.spr (--palette writes the palette alone)"},
      {{"--palette", "p.gpl", "--split", "d"},
       "Too many names: d (--palette writes the palette alone)"},
      {{"a.spr", "--bogus"}, "Unknown option: --bogus"},
      {{"a.spr", "-x"}, "Unknown option: -x"},
      {{"a.spr", "--as=555"}, "Unknown option: --as=555"},
      {{"a.spr", "--as"}, "Missing value for --as"},
      {{"a.spr", "--as", "556"}, "Wrong value for --as: 556 (565 or 555)"},
      {{"a.spr", "--scale", "0"}, "Wrong value for --scale: 0" + scaleWanted},
      {{"a.spr", "--scale", "65"}, "Wrong value for --scale: 65" + scaleWanted},
      {{"a.spr", "--scale", "+2"}, "Wrong value for --scale: +2" + scaleWanted},
      {{"a.spr", "--scale", "4294967297"}, "Wrong value for --scale: 4294967297" + scaleWanted},
      {{"a.spr", "--scale", ""}, "Wrong value for --scale: " + scaleWanted},
      {{"a.spr", "--kind", "png"}, "Wrong value for --kind: png (spr or s16)"},
      {{"a.s16", "--c-header", ""}, "Empty name for --c-header"},
      {{"a.s16", "--c-header"}, "Missing value for --c-header"},
      {{"a.s16", "--c-header", "a.h", "--name", "9a"},
       "Wrong value for --name: 9a (a C name: letters, digits and _, not first a digit)"},
      {{"a.s16", "--name", "a"}, "--name without --c-header (it names the C header's array)"},
      {{"a.spr", "--c-header", "a.h"},
       "Not an image file: a.spr (--c-header writes an image file; convert the sprite file with "
       "zendrel)"},
      {{"--palette", "p.gpl", "--c-header", "a.h"},
       "Too many names: a.h (--palette writes the palette alone)"},
      {{"a.PNG"},
       "Cannot show a PNG picture: a.PNG (zendrel-pack makes a sprite file of it, which "
       "zendrel-view shows)"},
      {{"a.txt"},
       "Cannot tell the kind of file: a.txt (name it .spr or .s16, or use --kind spr or --kind "
       "s16)"},
      {{"spr"},
       "Cannot tell the kind of file: spr (name it .spr or .s16, or use --kind spr or --kind "
       "s16)"},
  };
  for (const Case& c : cases) {
    // A fresh ViewOptions for each case, so no earlier result can hide a failure.
    ViewOptions options;
    std::string error;
    EXPECT_FALSE(parseViewCommandLine(c.args, options, error)) << nameOf(c.args);
    // The error text is compared whole, so any change to a message must change its case here.
    EXPECT_EQ(error, c.error) << nameOf(c.args);
  }
}

}  // namespace
}  // namespace zendrel
