// Running a program's main.
#include "io/program.h"

#include <iostream>
#include <new>
#include <stdexcept>

#include "base/status.h"
#include "io/interrupt.h"

namespace zendrel {

int runProgram(int argc, char** argv,
               const std::function<ExitStatus(const std::vector<std::string>&)>& run) {
  installSignalHandlers();
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return static_cast<int>(run(args));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::cout.flush();
  std::cerr << Status::noMemory("the run needs more memory than could be had").line() << '\n';
  return static_cast<int>(ExitStatus::Failure);
}

}  // namespace zendrel
