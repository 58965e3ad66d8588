// One start of zendrel-pack: the command line, reading and mapping every
// picture, writing the sprite file, every message and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "io/file_system.h"

namespace zendrel {

// Runs zendrel-pack with `args`, the arguments after the program's name,
// writing its lines to `out` and `err` (progress there too when
// `errIsTerminal`) and the sprite file through `fileSystem`. Success when the
// sprite file was written, Failure when an input could not be read or packed
// or the sprite file not written, Usage for a wrong command line. The sprite
// file appears only when every picture was packed and it was written whole.
ExitStatus runPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& fileSystem = FileSystem::machine(), bool errIsTerminal = false);

}  // namespace zendrel
