// Writing console lines in order across both streams.
#include "io/console.h"

namespace zendrel {

void Console::say(std::string_view line) { out_ << line << '\n' << std::flush; }

void Console::complain(std::string_view line) {
  out_.flush();
  err_ << line << '\n' << std::flush;
}

}  // namespace zendrel
