// The zendrel program: converts a sprite file into an image file.
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "io/interrupt.h"

int main(int argc, char** argv) {
  zendrel::installSignalHandlers();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return static_cast<int>(zendrel::runZendrel(args, std::cout, std::cerr));
}
