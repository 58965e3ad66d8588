// One start of the program: the command line, the console lines and the
// conversion of one sprite file into one image file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "io/file_system.h"

namespace zendrel {

// Runs the program with `args`, the command-line arguments after the
// program's name, writing console lines to `out` and `err` (progress there
// too when `errIsTerminal`) and the image file through `fileSystem`. Usage
// for a wrong number of arguments. The image file appears only after a
// complete conversion.
ExitStatus runZendrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      FileSystem& fileSystem = FileSystem::machine(), bool errIsTerminal = false);

}  // namespace zendrel
