// Running a piece of work in a thread of its own, beside the program's main
// thread, which alone takes the signals (see interrupt.h).
#pragma once

#include <functional>
#include <thread>

#include "io/interrupt.h"

namespace zendrel {

// Starts `work` in a new thread with every request to stop held back, so
// that signals reach only the main thread, which removes the temporary file
// or, while committing, holds them. Join it before the program ends.
inline std::thread startWorker(std::function<void()> work) {
  const InterruptsHeld held;  // the new thread starts with this mask, and keeps it
  return std::thread(std::move(work));
}

// Runs `first` here and `second` in a worker at the same time, and returns
// once both are done.
inline void inParallel(const std::function<void()>& first, std::function<void()> second) {
  std::thread worker = startWorker(std::move(second));
  first();
  worker.join();
}

}  // namespace zendrel
