// Parsing zendrel-view's command line.
#include "view/command_line.h"

#include "base/argument_parser.h"
#include "base/file_name.h"
#include "view/palette_file.h"

namespace zendrel {
namespace {

// One pass over the arguments, keeping what it has read so far.
class Parser : public ArgumentParser {
 public:
  Parser(const std::vector<std::string>& args, ViewOptions& options, std::string& error)
      : ArgumentParser(args, error), options_(options) {}

  bool parse() {
    if (!takeArguments()) return false;
    if (!options_.palette.empty()) return checkPaletteAlone();
    if (names_ == 0) return fail("Missing the file to show");
    return settleKind();
  }

 private:
  bool takeOption(const std::string& option) override {
    if (option == "--labels") {
      options_.labels = true;
      return true;
    }
    if (option != "--as" && option != "--scale" && option != "--kind" && option != "--split" &&
        option != "--palette") {
      return fail("Unknown option: " + option);
    }
    const std::string* value = valueOf(option);
    if (value == nullptr) return false;
    if (option == "--as") return takeAs(option, *value);
    if (option == "--scale") return takeScale(option, *value);
    if (option == "--split") return takeSplit(option, *value);
    if (option == "--palette") return takePalette(option, *value);
    return takeKind(option, *value);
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
    options_.drawAs = pixelFormatNamed(value);
    return options_.drawAs || wrongValue(option, value, "565 or 555");
  }

  bool takeScale(const std::string& option, const std::string& value) {
    const std::optional<unsigned> scale = parseWholeNumber(value, 1, kMaxScale);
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

  bool takeName(const std::string& name) override {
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
    if (!kind_ && endsWithIgnoringCase(options_.file, ".png")) {
      return fail("Cannot show a PNG picture: " + options_.file +
                  " (zendrel-pack makes a sprite file of it, which zendrel-view shows)");
    }
    if (!kind_) {
      return fail("Cannot tell the kind of file: " + options_.file +
                  " (name it .spr or .s16, or use --kind spr or --kind s16)");
    }
    options_.kind = *kind_;
    return true;
  }

  ViewOptions& options_;
  std::size_t names_ = 0;
  std::optional<FileKind> kind_;
};

}  // namespace

bool parseViewCommandLine(const std::vector<std::string>& args, ViewOptions& options,
                          std::string& error) {
  options = ViewOptions();
  options.help = asksFor(args, {"--help", "-h"});
  options.version = !options.help && asksFor(args, {"--version"});
  return options.help || options.version || Parser(args, options, error).parse();
}

}  // namespace zendrel
