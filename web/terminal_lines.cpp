// Keeping a program's standard error as a terminal shows it.
#include "web/terminal_lines.h"

namespace zendrel {

TerminalLines::int_type TerminalLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch == '\r') {
    line_.clear();
    progress_ = true;
  } else if (ch == '\n') {
    lines_ += line_ + '\n';
    line_.clear();
    progress_ = false;
  } else {
    line_ += ch;
  }
  return c;
}

int TerminalLines::sync() {
  if (!progress_) return 0;
  onProgress_(line_.substr(0, line_.find_last_not_of(' ') + 1));
  return 0;
}

}  // namespace zendrel
