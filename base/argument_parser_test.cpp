// The shared pass over the arguments: where options end, option values, and
// whole numbers as the options write them.
#include "base/argument_parser.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

// Records what it is handed: "-x" options and their values, names as "name:".
class RecordingParser : public ArgumentParser {
 public:
  RecordingParser(const std::vector<std::string>& args, std::string& error)
      : ArgumentParser(args, error) {}
  bool parse() { return takeArguments(); }
  std::vector<std::string> seen;

 private:
  bool takeOption(const std::string& option) override {
    seen.push_back(option);
    if (option == "--stop") return fail("stopped");
    if (option != "--with") return true;
    const std::string* value = valueOf(option);
    if (value != nullptr) seen.push_back("value:" + *value);
    return value != nullptr;
  }
  bool takeName(const std::string& name) override {
    seen.push_back("name:" + name);
    return true;
  }
};

TEST(ArgumentParserTest, OptionsNamesAndValues) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> seen;
    std::string error;  // empty when the pass succeeds
  };
  const Case cases[] = {
      {{"-q", "a", "-", "--with", "-q"}, {"-q", "name:a", "name:-", "--with", "value:-q"}, ""},
      {{"--", "-q", "--", ""}, {"name:-q", "name:--", "name:"}, ""},
      {{"--with", "--", "b"}, {"--with", "value:--", "name:b"}, ""},
      {{"a", "--with"}, {"name:a", "--with"}, "Missing value for --with"},
      {{"--stop", "a"}, {"--stop"}, "stopped"},
  };
  for (const Case& c : cases) {
    std::string error;
    RecordingParser parser(c.args, error);
    EXPECT_EQ(parser.parse(), c.error.empty()) << c.args.front();
    EXPECT_EQ(parser.seen, c.seen) << c.args.front();
    EXPECT_EQ(error, c.error) << c.args.front();
  }
}

TEST(ArgumentParserTest, AsksForLooksOnlyBeforeTheEndOfOptions) {
  EXPECT_TRUE(asksFor({"a", "-h"}, {"--help", "-h"}));
  EXPECT_FALSE(asksFor({"a", "--", "-h"}, {"--help", "-h"}));
  EXPECT_FALSE(asksFor({"--helpful"}, {"--help"}));
}

}  // namespace
}  // namespace zendrel
