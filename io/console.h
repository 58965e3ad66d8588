// The program's console lines. Each line is its text and a newline, flushed
// at once; standard output is flushed before anything goes to standard
// error, so the lines keep their order on a shared console.
#pragma once

#include <ostream>
#include <string_view>

namespace zendrel {

class Console {
 public:
  // `errIsTerminal`: standard error is a terminal, where progress may show.
  Console(std::ostream& out, std::ostream& err, bool errIsTerminal = false)
      : out_(out), err_(err), errIsTerminal_(errIsTerminal) {}

  // One line on standard output.
  void say(std::string_view line);
  // One line on standard error.
  void complain(std::string_view line);

  // Where progress goes: standard error when it is a terminal, else nowhere.
  std::ostream* progressStream() const { return errIsTerminal_ ? &err_ : nullptr; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool errIsTerminal_;
};

}  // namespace zendrel
