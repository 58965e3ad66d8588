// The lines a program prints for a wrong command line.
#pragma once

#include <span>
#include <string_view>

#include "base/exit_status.h"
#include "io/console.h"

namespace zendrel {

// Says what is wrong (`error`), then the program's `synopsis` and where its
// help is ("Try 'zendrel-view --help' for more."), on standard error.
// Returns Usage.
ExitStatus usageError(Console& console, std::string_view error,
                      std::span<const std::string_view> synopsis, std::string_view program);

}  // namespace zendrel
