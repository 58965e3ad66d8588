// zendrel-pack's command line: outputs, inputs, options and usage errors.
#include "pack/command_line.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

// Each case pairs arguments with the options they must give: defaults, plus whatever is set after
// push_back.
TEST(PackCommandLineTest, AcceptedCommandLines) {
  using enum Dither;
  struct Case {
    std::vector<std::string> args;
    PackOptions expected;
  };
  // Starts from default PackOptions, so any field a case leaves alone is expected at its default.
  const auto options = [](std::string output, std::vector<std::string> inputs) {
    PackOptions o;
    o.output = std::move(output);
    o.inputs = std::move(inputs);
    return o;
  };
  // The second case mixes inputs around -o and keeps them in order. In the third, everything after
  // "--" is a name, "-h" included, so help stays false.
  std::vector<Case> cases = {
      {{"-o", "out.spr", "a.png"}, options("out.spr", {"a.png"})},
      {{"a.png", "@list.txt", "-o", "out.spr", "b.png"},
       options("out.spr", {"a.png", "@list.txt", "b.png"})},
      {{"-o", "out.spr", "--", "-a.png", "-h"}, options("out.spr", {"-a.png", "-h"})},
  };
  // Sets every valued option at once. --transparent 0 must give an optional holding 0, which is
  // not the same as an empty one.
  cases.push_back({{"-o", "o.spr", "--tile", "16x8", "--dither", "ordered", "--transparent", "0",
                    "-q", "a.png"},
                   options("o.spr", {"a.png"})});
  cases.back().expected.tile = TileSize{16, 8};
  cases.back().expected.dither = Ordered;
  cases.back().expected.transparent = 0;
  cases.back().expected.quiet = true;
  // The later "--dither none" replaces floyd-steinberg, so dither stays at its default; 65535 and
  // 255 are the largest values taken.
  cases.push_back({{"--dither", "floyd-steinberg", "--tile", "65535x1", "--transparent", "255",
                    "-o", "o.spr", "a.png", "--dither", "none"},
                   options("o.spr", {"a.png"})});
  cases.back().expected.tile = TileSize{65535, 1};
  cases.back().expected.transparent = 255;
  // --format before --image-file passes, because that check runs after all arguments.
  cases.push_back({{"--format", "555", "-o", "o.spr", "--image-file", "o.s16", "a.png"},
                   options("o.spr", {"a.png"})});
  cases.back().expected.imageFile = "o.s16";
  cases.back().expected.format = PixelFormat::Rgb555;
  for (const Case& c : cases) {
    PackOptions got;
    std::string error;
    ASSERT_TRUE(parsePackCommandLine(c.args, got, error)) << error;
    EXPECT_EQ(got.output, c.expected.output);
    EXPECT_EQ(got.inputs, c.expected.inputs);
    EXPECT_EQ(got.tile, c.expected.tile);
    EXPECT_EQ(got.dither, c.expected.dither);
    EXPECT_EQ(got.transparent, c.expected.transparent);
    EXPECT_EQ(got.quiet, c.expected.quiet);
    EXPECT_EQ(got.imageFile, c.expected.imageFile);
    EXPECT_EQ(got.format, c.expected.format);
    // A command line that parses must not leave help or version set.
    EXPECT_FALSE(got.help || got.version);
  }
}

TEST(PackCommandLineTest, HelpAndVersionWinBeforeTheEndOfOptions) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    bool version;
  };
  // "-o -h" still asks for help, though "-h" stands where -o's value would; an unknown option does
  // not stop it; with both flags only help is set; after "--", "--help" is a name.
  for (const Case& c :
       {Case{{"--help"}, true, false}, Case{{"-o", "-h"}, true, false},
        Case{{"--bogus", "-h"}, true, false}, Case{{"--version", "-x"}, false, true},
        Case{{"--version", "--help"}, true, false},
        Case{{"-o", "x.spr", "--", "--help"}, false, false}}) {
    PackOptions options;
    std::string error;
    // The result is ignored; only the two flags matter here.
    parsePackCommandLine(c.args, options, error);
    EXPECT_EQ(options.help, c.help) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.version, c.version) << ::testing::PrintToString(c.args);
  }
}

TEST(PackCommandLineTest, UsageErrors) {
  const std::string tileWanted = " (WxH, each from 1 to 65535, such as 16x16)";
  // Each case must fail with exactly this text. For "--image-file out.spr", the check on the
  // name's suffix fails before the check for one name for both files is reached.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"a.png"}, "Missing the sprite file to write (-o <out.spr>)"},
      {{"-o", "out.spr"}, "Missing the pictures to pack"},
      {{"-o", "", "a.png"}, "Empty name for the sprite file"},
      {{"-o", "out.spr", "--format", "555", "a.png"},
       "--format is the image file's: give --image-file <out.s16> too"},
      {{"-o", "out.spr", "--image-file", "out.s16", "--format", "556", "a.png"},
       "Wrong value for --format: 556 (565 or 555)"},
      {{"-o", "out.spr", "--image-file", "out.spr", "a.png"},
       "Not a name for an image file: out.spr (.spr names a sprite file and .png a picture; "
       "name it .s16)"},
      {{"-o", "x", "--image-file", "x", "a.png"},
       "One name for the sprite file and the image file: x"},
      {{"-o", "out.spr", "--image-file", "", "a.png"}, "Empty name for the image file"},
      {{"-o", "game.s16", "a.png"},
       "Not a name for a sprite file: game.s16 (.s16 names an image file and .png a picture; "
       "name it .spr)"},
      {{"-o", "art.PNG", "a.png"},
       "Not a name for a sprite file: art.PNG (.s16 names an image file and .png a picture; "
       "name it .spr)"},
      {{"-o", "a.spr", "-o", "b.spr", "a.png"}, "Two sprite files to write: a.spr and b.spr"},
      {{"-o", "out.spr", ""}, "Empty name for a picture or list"},
      {{"-o", "out.spr", "@"}, "Empty name for a picture or list"},
      {{"-o", "out.spr", "a.png", "--bogus"}, "Unknown option: --bogus"},
      {{"-o", "out.spr", "a.png", "--tile"}, "Missing value for --tile"},
      {{"-o", "out.spr", "a.png", "--tile", "16"}, "Wrong value for --tile: 16" + tileWanted},
      {{"-o", "out.spr", "a.png", "--tile", "0x8"}, "Wrong value for --tile: 0x8" + tileWanted},
      {{"-o", "out.spr", "a.png", "--tile", "8x65536"},
       "Wrong value for --tile: 8x65536" + tileWanted},
      {{"-o", "out.spr", "a.png", "--tile", "8X8"}, "Wrong value for --tile: 8X8" + tileWanted},
      {{"-o", "out.spr", "a.png", "--dither", "fs"},
       "Wrong value for --dither: fs (none, floyd-steinberg or ordered)"},
      {{"-o", "out.spr", "a.png", "--transparent", "256"},
       "Wrong value for --transparent: 256 (a palette index from 0 to 255)"},
      {{"-o", "out.spr", "a.png", "--transparent", "-1"},
       "Wrong value for --transparent: -1 (a palette index from 0 to 255)"},
  };
  for (const auto& [args, expected] : cases) {
    PackOptions options;
    std::string error;
    EXPECT_FALSE(parsePackCommandLine(args, options, error)) << ::testing::PrintToString(args);
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
}  // namespace zendrel
