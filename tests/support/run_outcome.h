// What one run of a program printed and returned, for the unit tests of each
// program's run, which call it with string streams for its console.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace zendrel::testing {

struct RunOutcome {
  int status;
  std::string out;
  std::string err;
  bool operator==(const RunOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RunOutcome& o) {
  return os << o.status << " [" << o.out << "] [" << o.err << "]";
}

// Calls `run(out, err)`, which returns an exit status, with string streams,
// and returns the status as a number and what was written to each stream.
template <typename Run>
RunOutcome captured(Run run) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = static_cast<int>(run(out, err));
  return {status, out.str(), err.str()};
}

}  // namespace zendrel::testing
