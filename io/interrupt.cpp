// Signal handlers that remove the temporary file being written.
#include "io/interrupt.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace zendrel {
namespace {

// The temporary files to remove, each armed while its path is whole. Written
// only while signals are held, so the handler never sees half a path.
constexpr std::size_t kPending = 128;
char pendingPaths[kPending][PATH_MAX + 1];
volatile std::sig_atomic_t armed[kPending] = {};
volatile std::sig_atomic_t complete = 0;
// The line a request to stop writes once the run is partly done, and its
// length (0: not partly done). Written only while signals are held.
char partLine[PATH_MAX + 256];
volatile std::sig_atomic_t partChars = 0;
// Characters of the progress line standing on standard error.
constexpr std::size_t kLongestLine = 255;
volatile std::sig_atomic_t progressChars = 0;

// Requests to stop: signals whose default action ends the process, sent to
// it from outside. The real-time signals are added at run time.
constexpr int kRequests[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,   SIGUSR1,
                             SIGUSR2, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR};

// Faults of the program itself, which must still end it by the signal (and
// its core dump) once the temporary file is gone. Sanitizer builds leave
// them to the sanitizers, which report them.
#ifdef ZENDREL_SANITIZED
constexpr int kFaults[] = {0};
#else
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
#endif

void removePending() {
  for (std::size_t k = 0; k < kPending; ++k) {
    if (armed[k] != 0) ::unlink(pendingPaths[k]);
    armed[k] = 0;
  }
}

// Blanks out the progress line, so that the shell's prompt starts clean.
void wipeProgress() {
  static char blanks[kLongestLine + 2];
  const auto chars = static_cast<std::size_t>(progressChars);
  if (chars == 0) return;
  blanks[0] = '\r';
  for (std::size_t k = 1; k <= chars; ++k) blanks[k] = ' ';
  blanks[chars + 1] = '\r';
  if (::write(STDERR_FILENO, blanks, chars + 2) < 0) return;  // nothing more to do
}

extern "C" void onRequest(int signal) {
  if (complete != 0) return;
  removePending();
  wipeProgress();
  const auto chars = static_cast<std::size_t>(partChars);
  if (chars == 0) ::_exit(128 + signal);
  if (::write(STDERR_FILENO, partLine, chars) < 0) ::_exit(1);  // nothing more to do
  ::_exit(1);
}

extern "C" void onFault(int signal) {
  removePending();
  // Acted on, with the default action, once the handler returns.
  if (::raise(signal) != 0) ::_exit(128 + signal);
}

// Every request to stop, the real-time signals included.
sigset_t requests() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kRequests) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

void handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
  action.sa_handler = handler;
  action.sa_mask = requests();  // a second request waits until the first is dealt with
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
  for (auto& slot : armed) slot = 0;
  complete = 0;
  partChars = 0;
  const sigset_t set = requests();
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&set, signal) == 1) handle(signal, onRequest, 0);
  }
  for (int signal : kFaults) {
    if (signal != 0) handle(signal, onFault, SA_RESETHAND);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void removeOnInterrupt(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  for (std::size_t k = 0; k < kPending; ++k) {
    if (armed[k] == 0) {
      std::memcpy(pendingPaths[k], path.c_str(), path.size() + 1);
      armed[k] = 1;
      return;
    }
  }
}

void keepOnInterrupt(const std::string& path) {
  for (std::size_t k = 0; k < kPending; ++k) {
    if (armed[k] != 0 && path == pendingPaths[k]) armed[k] = 0;
  }
}

void progressLineShown(std::size_t chars) {
  progressChars = static_cast<std::sig_atomic_t>(std::min(chars, kLongestLine));
}

void partlyDone(const std::string& line) {
  const std::size_t chars = std::min(line.size(), sizeof partLine - 1);
  std::copy_n(line.data(), chars, partLine);
  partLine[chars] = '\n';
  partChars = static_cast<std::sig_atomic_t>(chars + 1);
}

void completeRun() {
  for (auto& slot : armed) slot = 0;
  complete = 1;
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t held = requests();
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zendrel
