// Drawing the progress line.
#include "io/progress.h"

#include <algorithm>

#include "io/interrupt.h"

namespace zendrel {
namespace {

// After each draw, update waits this long before drawing again, so a caller's loop redraws at most
// ten times a second.
constexpr std::chrono::milliseconds kRedraw(100);

}  // namespace

Progress::Progress(std::ostream* terminal, std::string what, std::uint64_t total,
                   std::chrono::milliseconds delay)
    : terminal_(terminal),
      what_(std::move(what)),
      total_(std::max<std::uint64_t>(total, 1)),
      next_(Clock::now() + delay) {}

Progress::~Progress() {
  // drawn_ stays 0 until draw runs, so work that ended within its delay writes nothing here.
  if (drawn_ == 0) return;
  *terminal_ << '\r' << std::string(drawn_, ' ') << '\r' << std::flush;
  progressLineShown(0);
}

void Progress::update(std::uint64_t done) {
  if (terminal_ == nullptr) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  next_ = now + kRedraw;
  draw(done);
}

void Progress::draw(std::uint64_t done) {
  // `done` is clamped to total_, which keeps percent within 0..100; 50 of 200 gives 50 * 100 / 200
  // = 25.
  const std::uint64_t percent = std::min<std::uint64_t>(done, total_) * 100 / total_;
  const std::string line = what_ + ": " + std::to_string(percent) + "%";
  *terminal_ << '\r' << line << std::string(drawn_ > line.size() ? drawn_ - line.size() : 0, ' ')
             << std::flush;
  // drawn_ keeps the widest line so far: the padding above blanks the tail of a longer earlier
  // line, and the destructor's wipe covers every character.
  drawn_ = std::max(drawn_, line.size());
  progressLineShown(drawn_);
}

}  // namespace zendrel
