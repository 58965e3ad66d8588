// One start of the program: the command line, the console lines and the
// conversion of one sprite file into one image file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "io/file_system.h"

namespace zendrel {

enum ExitStatus : int {
  kExitSuccess = 0,  // converted, or --help / --version
  kExitFailure = 1,  // a file could not be read, written or converted
  kExitUsage = 2,    // wrong number of arguments
};

// Runs the program with `args`, the command-line arguments after the
// program's name, writing console lines to `out` and `err` and the image file
// through `fileSystem`. Returns the exit status. The image file appears only
// after a complete conversion.
int runZendrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& fileSystem = FileSystem::machine());

}  // namespace zendrel
