// Signals that end a program leave a clean terminal behind them.
#include "io/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace zendrel {
namespace {

// "drawing big.png: 20%" then ^C: the line is blanked out before the program
// ends, so that the shell's prompt does not start after it.
TEST(InterruptDeathTest, ARequestToStopWipesTheProgressLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        installSignalHandlers();
        progressLineShown(5);
        if (std::raise(SIGINT) != 0) std::_Exit(99);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "^\r     \r$");
  EXPECT_EXIT(
      {
        installSignalHandlers();
        progressLineShown(5);
        progressLineShown(0);
        if (std::raise(SIGTERM) != 0) std::_Exit(99);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "^$");
}

}  // namespace
}  // namespace zendrel
