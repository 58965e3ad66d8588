// One pass over a program's arguments, shared by the programs' parsers.
#include "io/argument_parser.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace zendrel {

// Reads the arguments from next_ on and stops at the first one that takeOption or takeName
// refuses. After the first "--", every argument is a name, even "-x" or a second "--". A lone "-"
// is always a name, since it is one character long.
bool ArgumentParser::takeArguments() {
  bool optionsEnded = false;
  while (next_ < args_.size()) {
    const std::string& arg = args_[next_++];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // next_ already points past the option, so takeOption can call valueOf to take the argument
      // that follows it.
      if (!takeOption(arg)) return false;
    } else if (!takeName(arg)) {
      return false;
    }
  }
  return true;
}

// The value is the next argument whatever it looks like, so "-o -x" gives "-x" as the value of
// "-o".
const std::string* ArgumentParser::valueOf(const std::string& option) {
  if (next_ == args_.size()) {
    fail("Missing value for " + option);
    return nullptr;
  }
  return &args_[next_++];
}

bool ArgumentParser::fail(std::string error) {
  error_ = std::move(error);
  return false;
}

bool ArgumentParser::wrongValue(const std::string& option, const std::string& value,
                                const std::string& wanted) {
  return fail("Wrong value for " + option + ": " + value + " (" + wanted + ")");
}

// Only arguments before the first "--" count, so asking for "--help" in {"a", "--", "--help"}
// gives false.
bool asksFor(const std::vector<std::string>& args, std::initializer_list<const char*> words) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [&](const std::string& arg) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return arg == word; });
  });
}

std::optional<unsigned> parseWholeNumber(std::string_view text, unsigned least, unsigned most) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign and no spaces, so "+3" and " 3" fail through error. "3x" fails
  // through stop. A number too large for unsigned also fails. "0" with least 1 fails the range
  // check.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

}  // namespace zendrel
