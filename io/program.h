// What every program's main does around its run: the signal handlers, the
// arguments, and memory that runs out anywhere reported in one line rather
// than as an abort.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/exit_status.h"

namespace zendrel {

// Returns what `run` returns; memory that cannot be had where no caller
// expected it ends the run with "Out of memory: ..." on `err`, after what
// went to `out`, and Failure.
ExitStatus runOrOutOfMemory(const std::function<ExitStatus()>& run, std::ostream& out,
                            std::ostream& err);

// Installs the signal handlers and runs `run` with the arguments after the
// program's name. Memory that cannot be had where no caller expected it
// ends the run with "Out of memory: ..." on standard error and status 1,
// every output file's temporary file removed on the way. Returns the status
// for main to return.
int runProgram(int argc, char** argv,
               const std::function<ExitStatus(const std::vector<std::string>&)>& run);

}  // namespace zendrel
