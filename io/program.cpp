// Running a program's main.
#include "io/program.h"

#include <iostream>
#include <new>
#include <stdexcept>

#include "base/status.h"
#include "io/interrupt.h"

namespace zendrel {

ExitStatus runOrOutOfMemory(const std::function<ExitStatus()>& run, std::ostream& out,
                            std::ostream& err) {
  // Both allocation failures, bad_alloc and length_error, end in the same one-line report below;
  // any other exception passes on to the caller unchanged.
  try {
    return run();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Flushing `out` first puts the report after everything the run has already written to standard
  // output.
  out.flush();
  err << Status::noMemory("the run needs more memory than could be had").line() << '\n';
  return ExitStatus::Failure;
}

int runProgram(int argc, char** argv,
               const std::function<ExitStatus(const std::vector<std::string>&)>& run) {
  installSignalHandlers();
  // argv[0] is the program's name and is skipped; when argc is 0 the range is argv to argv, so
  // `run` gets an empty vector.
  return static_cast<int>(runOrOutOfMemory(
      [&] { return run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); },
      std::cout, std::cerr));
}

}  // namespace zendrel
