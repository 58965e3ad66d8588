// The program's console lines. Each line is its text and a newline, flushed
// at once; standard output is flushed before anything goes to standard
// error, so the lines keep their order on a shared console.
#pragma once

#include <ostream>
#include <string_view>

namespace zendrel {

class Console {
 public:
  Console(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // One line on standard output.
  void say(std::string_view line);
  // One line on standard error.
  void complain(std::string_view line);

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace zendrel
