// What the page keeps of a program's standard error, and the progress it shows.
#include "web/terminal_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zendrel {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> flushes;   // written, each followed by a flush
  std::string text;                   // the lines kept
  std::vector<std::string> progress;  // the progress lines passed on
};

TEST(TerminalLinesTest, KeepsLinesAndPassesProgress) {
  const std::vector<Case> cases = {
      {"lines alone", {"one\n", "two\n"}, "one\ntwo\n", {}},
      {"an unfinished line", {"one\ntw"}, "one\ntw", {}},
      {"progress, wiped, then a line",
       {"\rpacking a.spr: 5%", "\rpacking a.spr: 50%", "\r                  \r", "Damaged: x\n"},
       "Damaged: x\n",
       {"packing a.spr: 5%", "packing a.spr: 50%", ""}},
      {"padding after a shorter line",
       {"\rwriting art: 100%", "\rwriting b: 9%   "},
       "",
       {"writing art: 100%", "writing b: 9%"}},
      {"a line and progress in one flush", {"first\n\rdrawing: 1%"}, "first\n", {"drawing: 1%"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> progress;
    TerminalLines lines([&](const std::string& line) { progress.push_back(line); });
    std::ostream err(&lines);
    for (const std::string& text : c.flushes) err << text << std::flush;
    EXPECT_EQ(lines.text(), c.text) << c.name;
    EXPECT_EQ(progress, c.progress) << c.name;
  }
}

}  // namespace
}  // namespace zendrel
