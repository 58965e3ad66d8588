// The zendrel-pack program: makes a sprite file of PNG pictures.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "io/interrupt.h"
#include "pack/run.h"

int main(int argc, char** argv) {
  zendrel::installSignalHandlers();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return static_cast<int>(zendrel::runPack(
      args, std::cout, std::cerr, zendrel::FileSystem::machine(), ::isatty(STDERR_FILENO) == 1));
}
