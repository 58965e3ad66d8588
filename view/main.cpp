// The zendrel-view program: shows what a sprite file or an image file holds,
// as a table and as a contact sheet.
#include <unistd.h>

#include <iostream>

#include "io/program.h"
#include "view/run.h"

int main(int argc, char** argv) {
  return zendrel::runProgram(argc, argv, [](const std::vector<std::string>& args) {
    return zendrel::runView(args, std::cout, std::cerr, zendrel::FileSystem::machine(),
                            ::isatty(STDERR_FILENO) == 1);
  });
}
