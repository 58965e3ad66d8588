// Each program's --help against its manual's source, docs/<program>.1.md, so
// that neither gains, loses or changes an option, a synopsis line or an exit
// status without the other. The rule:
//  - the help's synopsis, its "usage: " line and the lines indented under it,
//    is the manual's SYNOPSIS block, line for line;
//  - the help's options, each line that starts with two spaces and '-' or '@'
//    up to the next two spaces, are the terms of the manual's OPTIONS list,
//    markup aside, in the same order;
//  - the statuses the help's "Exit status:" sentence names are the terms of
//    the manual's EXIT STATUS list, in the same order;
//  - the manual's title names the programs' version.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "base/version.h"
#include "pack/run.h"
#include "tests/support/run_outcome.h"
#include "tests/support/temp_dir.h"
#include "view/run.h"
#include "view/split.h"

namespace zendrel {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// A term without its Markdown: "`--help`, `-h`" is "--help, -h".
std::string withoutMarkup(const std::string& term) {
  std::string plain;
  for (const char c : term) {
    if (c != '`' && c != '*' && c != '\\') plain += c;
  }
  return plain;
}

// The lines of the manual's section `name` ("## OPTIONS"), up to the next.
Lines section(const Lines& manual, const std::string& name) {
  Lines lines;
  bool inside = false;
  for (const std::string& line : manual) {
    if (line.starts_with("## ")) {
      inside = line == "## " + name;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The lines of a section's first fenced block.
Lines fencedBlock(const Lines& lines) {
  Lines block;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.starts_with("```")) {
      if (inside) break;
      inside = true;
    } else if (inside) {
      block.push_back(line);
    }
  }
  return block;
}

// The terms of a section's definition list: each line that a line
// beginning ":   " follows.
Lines terms(const Lines& lines) {
  Lines found;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!lines[k].empty() && lines[k + 1].starts_with(":   ")) {
      found.push_back(withoutMarkup(lines[k]));
    }
  }
  return found;
}

Lines helpSynopsis(const Lines& help) {
  Lines synopsis;
  for (const std::string& line : help) {
    if (line.starts_with("usage: ")) {
      synopsis.push_back(line.substr(7));
    } else if (!synopsis.empty() && line.starts_with("       ")) {
      synopsis.push_back(trimmed(line));
    } else if (!synopsis.empty()) {
      break;
    }
  }
  return synopsis;
}

Lines helpOptions(const Lines& help) {
  Lines options;
  for (const std::string& line : help) {
    if (line.size() > 2 && line.starts_with("  ") && (line[2] == '-' || line[2] == '@')) {
      options.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
  }
  return options;
}

// "Exit status: 0 sound, 1 damaged, 2 wrong command line, 128+n interrupted
// by signal n." names 0, 1, 2 and 128+n.
Lines helpStatuses(const Lines& help) {
  std::string sentence;
  for (const std::string& line : help) {
    if (line.starts_with("Exit status: ")) {
      sentence = line.substr(13);
    } else if (!sentence.empty() && !sentence.ends_with('.')) {
      sentence += " " + line;
    }
  }
  Lines statuses;
  std::istringstream items(sentence);
  for (std::string item; std::getline(items, item, ',');) {
    const std::string status = trimmed(item);
    statuses.push_back(status.substr(0, status.find(' ')));
  }
  return statuses;
}

std::string listed(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n    [" + line + "]";
  return text.empty() ? " nothing" : text;
}

// One line per way the help and the manual differ; none when they agree.
Lines drift(const std::string& helpText, const std::string& manualText) {
  const Lines help = linesOf(helpText);
  const Lines manual = linesOf(manualText);
  Lines found;
  const auto compare = [&found](const std::string& what, const Lines& inHelp,
                                const Lines& inManual) {
    if (inHelp.empty() || inHelp != inManual) {
      found.push_back(what + ": the help has" + listed(inHelp) + "\n  the manual has" +
                      listed(inManual));
    }
  };
  compare("synopsis", helpSynopsis(help), fencedBlock(section(manual, "SYNOPSIS")));
  compare("options", helpOptions(help), terms(section(manual, "OPTIONS")));
  compare("exit statuses", helpStatuses(help), terms(section(manual, "EXIT STATUS")));
  const std::string version = "\"zendrel " + std::string(kVersion) + "\"";
  if (manual.empty() || !manual[0].starts_with("# ") ||
      manual[0].find(version) == std::string::npos) {
    found.push_back("the manual's title does not name " + version);
  }
  return found;
}

using Run =
    std::function<ExitStatus(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

struct Program {
  std::string name;
  Run run;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program kPrograms[] = {
    {"zendrel", [](const auto& args, auto& out, auto& err) { return runZendrel(args, out, err); }},
    {"zendrel-view",
     [](const auto& args, auto& out, auto& err) {
       return runView(args, out, err, FileSystem::machine(), false);
     }},
    {"zendrel-pack",
     [](const auto& args, auto& out, auto& err) {
       return runPack(args, out, err, FileSystem::machine(), false);
     }},
};

std::string helpOf(const Program& program) {
  const auto help = [&](std::ostream& out, std::ostream& err) {
    return program.run({"--help"}, out, err);
  };
  return testing::captured(help).out;
}

std::string manualOf(const Program& program) {
  return testing::readFile(std::string(ZENDREL_DOCS_DIR) + "/" + program.name + ".1.md");
}

class ManualTest : public ::testing::TestWithParam<Program> {};

TEST_P(ManualTest, HelpAgreesWithTheManual) {
  for (const std::string& difference : drift(helpOf(GetParam()), manualOf(GetParam()))) {
    ADD_FAILURE() << GetParam().name << "'s " << difference;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// The rule catches either side gaining, losing or changing what the other
// has: each edit of zendrel-view's help or manual makes them differ.
TEST(ManualDriftTest, AnEditOfEitherSideIsCaught) {
  const std::string help = helpOf(kPrograms[1]);
  const std::string manual = manualOf(kPrograms[1]);
  struct Edit {
    const char* what;
    bool ofHelp;
    std::string from;
    std::string to;
  };
  const Edit edits[] = {
      {"the manual loses an option", false, "`--labels`\n:   ", "\n"},
      {"the help loses an option", true, "  --labels ", "   labels "},
      {"the help gains an option", true, "  --version",
       "  --grid          draw a grid\n  --version"},
      {"the manual renames an option's value", false, "`--scale N`", "`--scale <n>`"},
      {"the help changes the synopsis", true, " [--labels]\n", "\n"},
      {"the manual gains a synopsis line", false, "\n```\n\n## DESCRIPTION",
       "\nzendrel-view --list\n```\n\n## DESCRIPTION"},
      {"the manual gains an exit status", false, "`128+n`\n", "`3`\n:   Tired.\n\n`128+n`\n"},
      {"the help changes an exit status", true, "\n128+n interrupted", "\n3 interrupted"},
      {"the manual names another version", false, "\"zendrel 0.", "\"zendrel 9."},
  };
  ASSERT_TRUE(drift(help, manual).empty());
  for (const Edit& edit : edits) {
    std::string edited = edit.ofHelp ? help : manual;
    const std::size_t at = edited.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.what;
    edited.replace(at, edit.from.size(), edit.to);
    EXPECT_FALSE((edit.ofHelp ? drift(edited, manual) : drift(help, edited)).empty()) << edit.what;
  }
}

// The names --split gives its pictures are the ones the viewer's manual shows.
TEST(ManualSplitNamesTest, TheManualShowsTheNamesSplitGives) {
  const std::string manual =
      testing::readFile(std::string(ZENDREL_DOCS_DIR) + "/zendrel-view.1.md");
  std::string flowing;  // the manual with its line breaks as blanks
  for (const char c : manual) flowing += c == '\n' ? ' ' : c;
  const std::string said = "image 0 is `" + splitName(0, 2) + "`, image 9 is `" + splitName(9, 10) +
                           "`, and in a file of more than 10000 images image 9 is `" +
                           splitName(9, 10001) + "`";
  EXPECT_NE(flowing.find(said), std::string::npos) << said;
}

}  // namespace
}  // namespace zendrel
