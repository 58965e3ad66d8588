// What a terminal would show of a program's standard error, for the page: its
// finished lines, and the progress line that stands below them.
#pragma once

#include <functional>
#include <streambuf>
#include <string>

namespace zendrel {

// A stream buffer taking what the programs write to standard error, which the
// page gives them as a terminal so that they report progress. A carriage
// return starts the current line again, as on a terminal; a newline ends it.
// Each flush passes the progress line that stands (text after a carriage
// return, without its padding; empty once wiped) to `onProgress`.
class TerminalLines : public std::streambuf {
 public:
  explicit TerminalLines(std::function<void(const std::string&)> onProgress)
      : onProgress_(std::move(onProgress)) {}

  // The finished lines, each with its newline, and any last line unfinished.
  std::string text() const { return lines_ + (progress_ ? "" : line_); }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::function<void(const std::string&)> onProgress_;
  std::string lines_;      // finished lines
  std::string line_;       // the current line
  bool progress_ = false;  // the current line began with a carriage return
};

}  // namespace zendrel
