// The programs' signal handling. When SIGINT, SIGTERM, SIGHUP or SIGPIPE
// stops a program while an output file is being written, its temporary file
// is removed and the program exits with 128 + the signal's number. SIGXFSZ is
// ignored, so that a write past the file size limit fails like any other
// write and is reported.
#pragma once

#include <signal.h>

#include <string>

namespace zendrel {

// Installs the handlers; a signal that was ignored when the program started
// (a job started in the background) stays ignored.
void installSignalHandlers();

// The temporary file to remove on interruption; empty for none.
void removeOnInterrupt(const std::string& path);

// Holds the signals back while it lives, so that a file is never created
// without being known to the handlers.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace zendrel
