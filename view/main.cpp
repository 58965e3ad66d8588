// The zendrel-view program: shows what a sprite file or an image file holds,
// as a table and as a contact sheet.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "io/interrupt.h"
#include "view/run.h"

int main(int argc, char** argv) {
  zendrel::installSignalHandlers();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return static_cast<int>(zendrel::runView(
      args, std::cout, std::cerr, zendrel::FileSystem::machine(), ::isatty(STDERR_FILENO) == 1));
}
