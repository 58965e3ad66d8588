// The command line of zendrel-pack:
//   zendrel-pack -o <out.spr> [--image-file <out.s16> [--format 565|555]] [--tile WxH]
//                [--dither none|floyd-steinberg|ordered] [--transparent N] [-q]
//                <in.png | @list.txt>...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "colour/dither.h"
#include "colour/pixel_format.h"

namespace zendrel {

// The size of the tiles a picture is cut into.
using TileSize = Size;

struct PackOptions {
  bool help = false;                         // --help or -h: nothing else counts
  bool version = false;                      // --version
  std::string output;                        // -o: the sprite file to write
  std::string imageFile;                     // --image-file: the image file to write too, or empty
  PixelFormat format = PixelFormat::Rgb565;  // --format: the image file's encoding
  std::optional<TileSize> tile;
  Dither dither = Dither::None;
  std::optional<std::uint8_t> transparent;  // the index of pixels with alpha below 128
  bool quiet = false;                       // -q: no lines on success
  std::vector<std::string> inputs;          // PNG pictures and @lists, in order
};

// Reads `args`, the arguments after the program's name, into `options`.
// Options and inputs may come in any order; "--" ends the options. --help
// or -h before it asks for help, --version for the version, whatever else is
// there. False on a usage error, with `error` saying what is wrong in one
// line: an unknown option, an option without its value or with a wrong one,
// no or two outputs, no input, an empty name, an output named as a file of
// another kind (a sprite file .s16 or .png, an image file .spr or .png), the
// same name for both outputs, or --format without --image-file.
bool parsePackCommandLine(const std::vector<std::string>& args, PackOptions& options,
                          std::string& error);

}  // namespace zendrel
