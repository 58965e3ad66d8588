// Parsing zendrel-view's command line.
#include "view/command_line.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "view/palette_file.h"

namespace zendrel {
namespace {

// A whole number from 1 to kMaxScale, digits only.
std::optional<unsigned> parseScale(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > kMaxScale) return std::nullopt;
  return value;
}

// One pass over the arguments, keeping what it has read so far.
class Parser {
 public:
  Parser(const std::vector<std::string>& args, ViewOptions& options, std::string& error)
      : args_(args), options_(options), error_(error) {}

  bool parse() {
    for (i_ = 0; i_ < args_.size(); ++i_) {
      const std::string& arg = args_[i_];
      if (!optionsEnded_ && arg == "--") {
        optionsEnded_ = true;
      } else if (!optionsEnded_ && arg.size() > 1 && arg[0] == '-') {
        if (!takeOption(arg)) return false;
      } else if (!takeName(arg)) {
        return false;
      }
    }
    if (!options_.palette.empty()) return checkPaletteAlone();
    if (names_ == 0) return fail("Missing the file to show");
    return settleKind();
  }

 private:
  bool fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  bool wrongValue(const std::string& option, const std::string& value, const std::string& wanted) {
    return fail("Wrong value for " + option + ": " + value + " (" + wanted + ")");
  }

  bool takeOption(const std::string& option) {
    if (option == "--labels") {
      options_.labels = true;
      return true;
    }
    if (option != "--as" && option != "--scale" && option != "--kind" && option != "--split" &&
        option != "--palette") {
      return fail("Unknown option: " + option);
    }
    if (i_ + 1 == args_.size()) return fail("Missing value for " + option);
    const std::string& value = args_[++i_];
    if (option == "--as") return takeAs(option, value);
    if (option == "--scale") return takeScale(option, value);
    if (option == "--split") return takeSplit(option, value);
    if (option == "--palette") return takePalette(option, value);
    return takeKind(option, value);
  }

  bool takeSplit(const std::string& option, const std::string& value) {
    if (value.empty()) return fail("Empty name for " + option);
    options_.split = value;
    return true;
  }

  bool takePalette(const std::string& option, const std::string& value) {
    if (!paletteFileKindOf(value)) {
      return fail("Wrong name for " + option + ": " + value + " (end it in .gpl, .act or .png)");
    }
    options_.palette = value;
    return true;
  }

  // --palette writes the palette alone.
  bool checkPaletteAlone() {
    const std::string other = names_ > 0 ? options_.file : options_.split;
    if (other.empty()) return true;
    return fail("Too many names: " + other + " (--palette writes the palette alone)");
  }

  bool takeAs(const std::string& option, const std::string& value) {
    if (value != "565" && value != "555") return wrongValue(option, value, "565 or 555");
    options_.drawAs = value == "555" ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
    return true;
  }

  bool takeScale(const std::string& option, const std::string& value) {
    const std::optional<unsigned> scale = parseScale(value);
    if (!scale) {
      return wrongValue(option, value, "a whole number from 1 to " + std::to_string(kMaxScale));
    }
    options_.scale = *scale;
    return true;
  }

  bool takeKind(const std::string& option, const std::string& value) {
    if (value != "spr" && value != "s16") return wrongValue(option, value, "spr or s16");
    kind_ = value == "spr" ? FileKind::Sprite : FileKind::Image;
    return true;
  }

  bool takeName(const std::string& name) {
    if (names_ == 1 && name.empty()) return fail("Empty name for the contact sheet");
    if (names_ == 2) {
      return fail("Too many names: " + name + " (one file to show and one contact sheet at most)");
    }
    (names_++ == 0 ? options_.file : options_.sheet) = name;
    return true;
  }

  // --kind, else the file's extension.
  bool settleKind() {
    if (!kind_ && endsWithIgnoringCase(options_.file, ".spr")) kind_ = FileKind::Sprite;
    if (!kind_ && endsWithIgnoringCase(options_.file, ".s16")) kind_ = FileKind::Image;
    if (!kind_) {
      return fail("Cannot tell the kind of file: " + options_.file +
                  " (name it .spr or .s16, or use --kind spr or --kind s16)");
    }
    options_.kind = *kind_;
    return true;
  }

  const std::vector<std::string>& args_;
  ViewOptions& options_;
  std::string& error_;
  std::size_t i_ = 0;
  std::size_t names_ = 0;
  bool optionsEnded_ = false;
  std::optional<FileKind> kind_;
};

}  // namespace

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                                                    [](unsigned char a, unsigned char b) {
                                                      return std::tolower(a) == std::tolower(b);
                                                    });
}

bool parseViewCommandLine(const std::vector<std::string>& args, ViewOptions& options,
                          std::string& error) {
  options = ViewOptions();
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  options.help = std::any_of(args.begin(), optionsEnd,
                             [](const std::string& a) { return a == "--help" || a == "-h"; });
  options.version = !options.help && std::find(args.begin(), optionsEnd, "--version") != optionsEnd;
  return options.help || options.version || Parser(args, options, error).parse();
}

}  // namespace zendrel
