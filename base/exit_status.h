// How a program's run ends, as the status every program returns.
#pragma once

namespace zendrel {

// 128 + n, for a run ended by signal n, comes from the signal handling (see
// io/interrupt.h), never from a run.
enum class ExitStatus : int {
  Success = 0,  // the work is done; or --help, --version
  Failure = 1,  // a file could not be read, written or made
  Usage = 2,    // the command line is wrong
};

}  // namespace zendrel
