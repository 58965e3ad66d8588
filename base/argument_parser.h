// What the programs' command-line parsers share: one pass over the
// arguments, in which "--" ends the options and an option may take the next
// argument as its value, and the first error kept as the line to print.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace zendrel {

// A parser derives from this and says what each option and name means.
class ArgumentParser {
 public:
  ArgumentParser(const ArgumentParser&) = delete;
  ArgumentParser& operator=(const ArgumentParser&) = delete;
  virtual ~ArgumentParser() = default;

 protected:
  // `args` and `error` must outlive the parser.
  ArgumentParser(const std::vector<std::string>& args, std::string& error)
      : args_(args), error_(error) {}

  // Hands every argument to takeOption (a word of two or more characters that
  // starts with '-', before "--") or to takeName (any other, "-" too). Returns
  // false as soon as one of them does.
  bool takeArguments();
  virtual bool takeOption(const std::string& option) = 0;
  virtual bool takeName(const std::string& name) = 0;

  // The argument after `option`, which it takes; null, with "Missing value
  // for <option>" as the error, when there is none.
  const std::string* valueOf(const std::string& option);

  // Keeps `error` as the line to print and returns false.
  bool fail(std::string error);
  // Fails with "Wrong value for <option>: <value> (<wanted>)".
  bool wrongValue(const std::string& option, const std::string& value, const std::string& wanted);

 private:
  const std::vector<std::string>& args_;
  std::string& error_;
  std::size_t next_ = 0;
};

// Whether one of `words` stands among `args` before "--".
bool asksFor(const std::vector<std::string>& args, std::initializer_list<const char*> words);

}  // namespace zendrel
