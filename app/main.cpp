// The zendrel program: converts a sprite file into an image file.
#include <unistd.h>

#include <iostream>

#include "app/run.h"
#include "io/program.h"

int main(int argc, char** argv) {
  return zendrel::runProgram(argc, argv, [](const std::vector<std::string>& args) {
    return zendrel::runZendrel(args, std::cout, std::cerr, zendrel::FileSystem::machine(),
                               ::isatty(STDERR_FILENO) == 1);
  });
}
