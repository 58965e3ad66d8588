// The program's console lines. Each line is its text and a newline, flushed
// at once; standard output is flushed before anything goes to standard
// error, so the lines keep their order on a shared console.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "io/file_system.h"

namespace zendrel {

class Console {
 public:
  // `errIsTerminal`: standard error is a terminal, where progress may show.
  Console(std::ostream& out, std::ostream& err, bool errIsTerminal = false)
      : out_(out), err_(err), errIsTerminal_(errIsTerminal) {}

  // One line on standard output, or on standard error once the program's
  // output file is standard output.
  void say(std::string_view line);
  // One line on standard error.
  void complain(std::string_view line);

  // Where say() writes, for what a program prints in one piece.
  std::ostream& lines() { return clean_ ? err_ : out_; }

  // Keeps standard output for the file the program writes, when `path`, a
  // file it writes, is the same file as standard output ("/dev/stdout" in a
  // pipe, or a file standard output is sent to; a terminal or /dev/null is
  // no file to keep): from then on every line for standard output goes to
  // standard error, so the file holds only its bytes.
  void keepOutputFor(const std::string& path, FileSystem& fileSystem);

  // Where progress goes: standard error when it is a terminal, else nowhere.
  std::ostream* progressStream() const { return errIsTerminal_ ? &err_ : nullptr; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool errIsTerminal_;
  bool clean_ = false;  // standard output carries the output file
};

}  // namespace zendrel
