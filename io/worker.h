// Running a piece of work in a thread of its own, beside the program's main
// thread, which alone takes the signals (see interrupt.h).
#pragma once

#include <functional>
#include <system_error>
#include <thread>

#include "io/interrupt.h"

namespace zendrel {

// Starts `work` in a new thread with every request to stop held back, so
// that signals reach only the main thread, which removes the temporary file
// or, while committing, holds them. Join it before the program ends. When
// the system starts no thread (a limit on processes), returns a thread that
// is not joinable, with `work` not started: the caller then does it itself.
inline std::thread startWorker(const std::function<void()>& work) {
  const InterruptsHeld held;  // the new thread starts with this mask, and keeps it
  try {
    return std::thread(work);
  } catch (const std::system_error&) {
    return {};
  }
}

// Runs `first` here and `second` in a worker at the same time, or `second`
// after `first` here when no worker can start, and returns once both are done.
inline void inParallel(const std::function<void()>& first, const std::function<void()>& second) {
  std::thread worker = startWorker(second);
  first();
  if (worker.joinable()) {
    worker.join();
  } else {
    second();
  }
}

}  // namespace zendrel
