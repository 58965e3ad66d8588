// One start of zendrel-view: the command line, the table of a sprite file or
// an image file, its contact sheet, every message and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zendrel {

enum ViewExitStatus : int {
  kViewSound = 0,    // the file is sound (and the sheet, if asked for, written); or --help
  kViewDamaged = 1,  // the file is damaged, or could not be read, or the sheet not written
  kViewUsage = 2,    // the command line is wrong
};

// Runs zendrel-view with `args`, the arguments after the program's name,
// writing the table to `out` and error lines to `err`, and progress there too
// when `errIsTerminal`. Returns the exit status. The contact sheet appears
// only when it was written whole.
int runView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal = false);

}  // namespace zendrel
