// The command line of zendrel-view:
//   zendrel-view <file> [<out.png>] [--split <dir>] [--c-header <out.h> [--name NAME]]
//                [--as 565|555] [--swap-bytes] [--scale N] [--kind spr|s16] [--labels]
//   zendrel-view --palette <out.gpl|out.act|out.png>
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "colour/pixel_format.h"
#include "view/file_report.h"

namespace zendrel {

inline constexpr unsigned kMaxScale = 64;

struct ViewOptions {
  bool help = false;                  // --help or -h: nothing else counts
  bool version = false;               // --version: nothing else counts but help
  std::string file;                   // the file to show
  std::string sheet;                  // the contact sheet to write; empty for none
  std::string split;                  // --split: the folder to split the file into
  std::string palette;                // --palette: the palette file to write, alone
  std::string cHeader;                // --c-header: the C header to write the image file into
  std::string cName;                  // --name, else made of cHeader's name: the array's name
  FileKind kind = FileKind::Sprite;   // from --kind, else from the file's extension
  std::optional<PixelFormat> drawAs;  // --as
  bool swapBytes = false;             // --swap-bytes: the sheet as a display that swaps them
  unsigned scale = 1;                 // --scale, 1 to kMaxScale
  bool labels = false;                // --labels: each image's number above it on the sheet
};

// Reads `args`, the arguments after the program's name, into `options`.
// Options and the two names may come in any order; "--" ends the options,
// and --help or -h anywhere before it asks for help, --version for the
// version, whatever else is there.
// False on a usage error, with `error` saying what is wrong in one line:
// an unknown option, an option without its value or with a wrong one, no
// file, an empty name or more than two names, a palette file not named .gpl,
// .act or .png or named with a file to show, a file whose kind neither
// --kind nor its extension (.spr or .s16, in any case) tells, --name without
// --c-header or with no C name, or --c-header of a sprite file.
bool parseViewCommandLine(const std::vector<std::string>& args, ViewOptions& options,
                          std::string& error);

}  // namespace zendrel
