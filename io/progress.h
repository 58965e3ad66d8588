// Progress of long work, on standard error when it is a terminal: one line,
// drawn again in place as the work goes on, and wiped when it ends, also when
// a signal ends the program (see interrupt.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace zendrel {

class Progress {
 public:
  // Work of `total` steps, called `what` ("drawing out.png"), whose progress
  // goes to `terminal`, or nowhere when it is null (standard error is a pipe
  // or a file). Nothing shows until the work has run for `delay`, so that
  // short work never draws a line.
  Progress(std::ostream* terminal, std::string what, std::uint64_t total,
           std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
  ~Progress();  // wipes the line, if one was drawn
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` of the total steps are done. It reads the clock: call it for a
  // row or a band of work, not for every pixel.
  void update(std::uint64_t done);

 private:
  using Clock = std::chrono::steady_clock;

  void draw(std::uint64_t done);

  std::ostream* terminal_;
  std::string what_;
  std::uint64_t total_;
  Clock::time_point next_;  // when the line may be drawn again
  std::size_t drawn_ = 0;   // characters of the line on the terminal
};

}  // namespace zendrel
