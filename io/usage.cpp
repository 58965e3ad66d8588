// Reporting a wrong command line.
#include "io/usage.h"

#include <string>

namespace zendrel {

// The lines go to console.complain in order: the error, each synopsis line, then the pointer to
// help built from `program`. The result is Usage on every path.
ExitStatus usageError(Console& console, std::string_view error,
                      std::span<const std::string_view> synopsis, std::string_view program) {
  console.complain(error);
  for (std::string_view line : synopsis) console.complain(line);
  console.complain("Try '" + std::string(program) + " --help' for more.");
  return ExitStatus::Usage;
}

}  // namespace zendrel
