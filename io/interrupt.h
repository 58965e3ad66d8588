// The programs' signal handling. Every signal that would end the program and
// that it can catch removes the temporary file of the output file being
// written, so that none is ever left behind: a request to stop (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, ...) then ends the
// program with 128 + the signal's number, a fault of the program (SIGSEGV,
// SIGABRT, ...) ends it by the signal itself. Once the output has replaced
// its target the run is complete: a request to stop is ignored from then on,
// so that 128 + n always means the target kept its old contents; in a run of
// several outputs, one that comes once some are in place ends the program
// with status 1 and a line that says which are. SIGXFSZ is
// ignored, so that a write past the file size limit fails like any other
// write and is reported.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

namespace zendrel {

// Installs the handlers, with no file to remove and the run not complete; a
// signal that was ignored when the program started (a job started in the
// background, nohup) stays ignored.
void installSignalHandlers();

// A temporary file to remove on interruption, one of up to 128 at a time
// (a run that writes two files together has two, a split a batch); keepOnInterrupt() forgets
// it once it is renamed or removed. Call both while signals are held, so that
// a file is never created or removed without the handlers knowing.
void removeOnInterrupt(const std::string& path);
void keepOnInterrupt(const std::string& path);

// Tells the handlers that a progress line of `chars` characters stands on
// standard error (0: none), so that a signal ending the program wipes it.
void progressLineShown(std::size_t chars);

// Marks the run complete: requests to stop no longer end the program. Call
// it while signals are held, right after the output replaced its target.
void completeRun();

// Marks the run partly done: some of its outputs replaced their targets, not
// all. A request to stop then ends the program with status 1, after writing
// `line` to standard error. Call it while signals are held, right after an
// output that is not the last replaced its target.
void partlyDone(const std::string& line);

// Holds back every request to stop from the calling thread while it lives;
// one that arrives meanwhile is acted on when it ends. Threads the programs
// start hold them back for good (see worker.h), so the calling thread is the
// one that takes them.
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
