// Starting a program as a child process with chosen limits and capturing
// what it prints, for end-to-end tests of the built programs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zendrel::testing {

// How the child is started, besides its arguments.
struct ChildSetup {
  std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
  bool fileSizeSignalIgnored = true;  // SIGXFSZ ignored, or at its default action (as ulimit -f)
  std::optional<unsigned long> addressSpaceLimit;  // RLIMIT_AS in bytes
  std::optional<mode_t> umask;
  std::string workingDirectory;  // empty: the test's own
  bool unprivileged = false;     // when running as root, run as nobody (uid and gid 65534)
  bool sharedOutput = false;     // standard output and standard error into one pipe
  // Sent to the child as soon as its standard output holds `signalOnOutput`.
  int signal = 0;
  std::string signalOnOutput;
  // The reading end of standard output is closed as soon as it holds this.
  std::string closeOutputOn;
  std::string outputPath;  // standard output goes to this file instead of a pipe
  int extraFd = -1;        // handed to the child as its descriptor 3
};

// How the child ended and what it printed.
struct ChildResult {
  int exitStatus = -1;  // -1 when a signal ended the child
  int signal = 0;       // the signal that ended the child, or 0
  std::string out;      // standard output; with sharedOutput, both streams in the order written
  std::string err;      // standard error; empty with sharedOutput
};

// Runs `program` with `args` (after its name) in a child process that never
// dumps core, reading nothing from standard input (/dev/null), and waits for
// it. A child that cannot be started ends with status 127 and says why on
// its standard error.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildSetup& setup = {});

}  // namespace zendrel::testing
