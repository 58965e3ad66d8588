// Signals that end a program leave a clean terminal behind them.
#include "io/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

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
        std::raise(SIGINT);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "^\r     \r$");
  EXPECT_EXIT(
      {
        installSignalHandlers();
        progressLineShown(5);
        progressLineShown(0);
        std::raise(SIGTERM);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "^$");
}

}  // namespace
}  // namespace zendrel
