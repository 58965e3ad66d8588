// The zendrel program: converts a sprite file into an image file.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/interrupt.h"
#include "app/run.h"

int main(int argc, char** argv) {
  zendrel::installInterruptCleanup();
  // A write past the file size limit then fails like any other write, so the
  // run reports it and removes its temporary file instead of being ended.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return zendrel::runZendrel(args, std::cout, std::cerr);
}
