// The zendrel-pack program: makes a sprite file of PNG pictures.
#include <unistd.h>

#include <iostream>

#include "io/program.h"
#include "pack/run.h"

int main(int argc, char** argv) {
  return zendrel::runProgram(argc, argv, [](const std::vector<std::string>& args) {
    return zendrel::runPack(args, std::cout, std::cerr, zendrel::FileSystem::machine(),
                            ::isatty(STDERR_FILENO) == 1);
  });
}
