// One pass over a program's arguments, shared by the programs' parsers.
#include "base/argument_parser.h"

#include <algorithm>
#include <utility>

namespace zendrel {

// Walks the arguments once, sharing next_ with valueOf so that an option's value is skipped. Only
// the first "--" switches options off and is passed to neither handler; a later "--", a lone "-"
// and "" become names.
bool ArgumentParser::takeArguments() {
  bool optionsEnded = false;
  while (next_ < args_.size()) {
    const std::string& arg = args_[next_++];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A false result stops the pass at once and leaves next_ past the failing argument; the
      // error is kept through fail.
      if (!takeOption(arg)) return false;
    } else if (!takeName(arg)) {
      return false;
    }
  }
  return true;
}

// Takes the next argument as the value whatever it looks like, "--" or "-q" included, and advances
// next_ so takeArguments will not see it again.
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

// Looks only at exact matches before the first "--"; a word after it is a name, and "--helpful"
// does not match "--help".
bool asksFor(const std::vector<std::string>& args, std::initializer_list<const char*> words) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [&](const std::string& arg) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return arg == word; });
  });
}

}  // namespace zendrel
