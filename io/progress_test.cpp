// Progress lines: only on a terminal, only for long work, wiped at the end.
#include "io/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zendrel {
namespace {

TEST(ProgressTest, NothingWithoutATerminalOrBeforeTheDelay) {
  std::ostringstream terminal;
  {
    Progress none(nullptr, "drawing", 10, std::chrono::milliseconds(0));
    none.update(5);
    Progress soon(&terminal, "drawing", 10, std::chrono::hours(1));
    for (std::uint64_t done = 0; done < 1000; ++done) soon.update(done);
  }
  EXPECT_EQ(terminal.str(), "");
}

TEST(ProgressTest, LongWorkDrawsOneLineAndWipesIt) {
  std::ostringstream terminal;
  {
    Progress progress(&terminal, "drawing out.png", 200, std::chrono::milliseconds(0));
    progress.update(50);
  }
  EXPECT_EQ(terminal.str(), "\rdrawing out.png: 25%\r                    \r");
}

}  // namespace
}  // namespace zendrel
