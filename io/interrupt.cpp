// Signal handlers that remove the temporary file being written.
#include "io/interrupt.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace zendrel {
namespace {

// Written only outside the handler, with `armed` cleared meanwhile, so the
// handler never sees half a path.
char pendingPath[PATH_MAX + 1];
volatile std::sig_atomic_t armed = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void onInterrupt(int signal) {
  if (armed != 0) ::unlink(pendingPath);
  ::_exit(128 + signal);
}

}  // namespace

void installSignalHandlers() {
  for (int signal : kSignals) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void removeOnInterrupt(const std::string& path) {
  armed = 0;
  if (path.empty() || path.size() > PATH_MAX) return;
  std::memcpy(pendingPath, path.c_str(), path.size() + 1);
  armed = 1;
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kSignals) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace zendrel
