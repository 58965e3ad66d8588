// Parsing zendrel-view's command line.
#include "view/command_line.h"

#include "base/argument_parser.h"
#include "base/file_name.h"
#include "view/c_header.h"
#include "view/palette_file.h"

namespace zendrel {
namespace {

// One pass over the arguments, keeping what it has read so far.
class Parser : public ArgumentParser {
 public:
  // Writes straight into the caller's options, which parseViewCommandLine has just reset, so every
  // field no argument names keeps its ViewOptions default.
  Parser(const std::vector<std::string>& args, ViewOptions& options, std::string& error)
      : ArgumentParser(args, error), options_(options) {}

  // Every argument is read before any check across them, so options and names may come in any
  // order. --palette is checked first and alone, so with it no file is needed and neither the kind
  // nor --c-header is settled.
  bool parse() {
    if (!takeArguments()) return false;
    if (!options_.palette.empty()) return checkPaletteAlone();
    if (names_ == 0) return fail("Missing the file to show");
    // settleKind must run first: settleCHeader reads options_.kind to refuse a sprite file. The &&
    // stops at the first failure, so `error` holds one message.
    return settleKind() && settleCHeader();
  }

 private:
  bool takeOption(const std::string& option) override {
    // The only two options that take no value; giving them twice just sets the flag again.
    if (option == "--labels" || option == "--swap-bytes") {
      (option == "--labels" ? options_.labels : options_.swapBytes) = true;
      return true;
    }
    // Only these take a value. Checking the name before valueOf means an unknown option fails as
    // unknown even when a value follows, and "--as=555" is unknown because a value must be a
    // separate argument.
    if (option != "--as" && option != "--scale" && option != "--kind" && option != "--split" &&
        option != "--palette" && option != "--c-header" && option != "--name") {
      return fail("Unknown option: " + option);
    }
    const std::string* value = valueOf(option);
    // A missing value ends the parse here; no error text is written in this class for that case.
    if (value == nullptr) return false;
    if (option == "--as") return takeAs(option, *value);
    if (option == "--scale") return takeScale(option, *value);
    if (option == "--split") return takeOutputName(option, *value, options_.split);
    if (option == "--c-header") return takeOutputName(option, *value, options_.cHeader);
    if (option == "--name") return takeCName(option, *value);
    if (option == "--palette") return takePalette(option, *value);
    // By elimination only --kind is left.
    return takeKind(option, *value);
  }

  // The name of a folder or file that an option writes.
  bool takeOutputName(const std::string& option, const std::string& value, std::string& name) {
    // A later --split or --c-header replaces an earlier one.
    if (value.empty()) return fail("Empty name for " + option);
    name = value;
    return true;
  }

  bool takeCName(const std::string& option, const std::string& value) {
    if (!isCName(value)) {
      return wrongValue(option, value, "a C name: letters, digits and _, not first a digit");
    }
    options_.cName = value;
    return true;
  }

  bool takePalette(const std::string& option, const std::string& value) {
    // The palette file's kind is told by its name alone, so "p.txt" is refused before anything is
    // written.
    if (!paletteFileKindOf(value)) {
      return fail("Wrong name for " + option + ": " + value + " (end it in .gpl, .act or .png)");
    }
    options_.palette = value;
    return true;
  }

  // --palette writes the palette alone.
  bool checkPaletteAlone() {
    // Reports the first extra name found, in this order: the file to show, then --split, then
    // --c-header. A contact sheet needs a file before it, so names_ > 0 covers it too. For
    // "--palette p.gpl --split d" the message names "d".
    const std::string other = names_ > 0                  ? options_.file
                              : !options_.split.empty()   ? options_.split
                              : !options_.cHeader.empty() ? options_.cHeader
                                                          : "";
    if (other.empty()) return true;
    return fail("Too many names: " + other + " (--palette writes the palette alone)");
  }

  bool takeAs(const std::string& option, const std::string& value) {
    options_.drawAs = pixelFormatNamed(value);
    // An unknown format leaves drawAs empty and fails. A later --as replaces an earlier one, so
    // "--as 565 --as 555" gives 555.
    return options_.drawAs || wrongValue(option, value, "565 or 555");
  }

  bool takeScale(const std::string& option, const std::string& value) {
    // Signs, an empty value and numbers too big for unsigned fail as well, e.g. "+2", "" and
    // "4294967297".
    const std::optional<unsigned> scale = parseWholeNumber(value, 1, kMaxScale);
    if (!scale) {
      return wrongValue(option, value, "a whole number from 1 to " + std::to_string(kMaxScale));
    }
    options_.scale = *scale;
    return true;
  }

  bool takeKind(const std::string& option, const std::string& value) {
    // Only lower case is accepted here, unlike the extensions; the last --kind given wins.
    if (value != "spr" && value != "s16") return wrongValue(option, value, "spr or s16");
    kind_ = value == "spr" ? FileKind::Sprite : FileKind::Image;
    return true;
  }

  bool takeName(const std::string& name) override {
    // names_ is 1 when this is the second name, the contact sheet, so only the sheet's name is
    // refused when empty.
    if (names_ == 1 && name.empty()) return fail("Empty name for the contact sheet");
    if (names_ == 2) {
      return fail("Too many names: " + name + " (one file to show and one contact sheet at most)");
    }
    (names_++ == 0 ? options_.file : options_.sheet) = name;
    return true;
  }

  // --kind, else the file's extension.
  bool settleKind() {
    // --kind wins over the extension, so "--kind s16 a.spr" is an image file. Case is ignored, so
    // "A.SPR" is a sprite file.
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

  // --c-header writes an image file, in an array named by --name or its own name.
  bool settleCHeader() {
    // Without --c-header, --name has nothing to name.
    if (options_.cHeader.empty()) {
      return options_.cName.empty() ||
             fail("--name without --c-header (it names the C header's array)");
    }
    // Safe to read because settleKind has run and set options_.kind.
    if (options_.kind == FileKind::Sprite) {
      return fail("Not an image file: " + options_.file +
                  " (--c-header writes an image file; convert the sprite file with zendrel)");
    }
    // Only when --name was not given, e.g. "out/pets.h" gives "pets" and "2x-pets.h" gives
    // "_2x_pets".
    if (options_.cName.empty()) options_.cName = cNameOf(options_.cHeader);
    return true;
  }

  ViewOptions& options_;
  // How many names have been taken, 0 to 2: the file, then the sheet.
  std::size_t names_ = 0;
  // Empty until --kind is given; settleKind falls back on the extension.
  std::optional<FileKind> kind_;
};

}  // namespace

bool parseViewCommandLine(const std::vector<std::string>& args, ViewOptions& options,
                          std::string& error) {
  // Reset first, so nothing from an earlier call on the same options stays.
  options = ViewOptions();
  options.help = asksFor(args, {"--help", "-h"});
  // Help wins over version; neither runs the Parser, so "--version --bogus" or "--scale 0 --help"
  // succeed without a usage error.
  options.version = !options.help && asksFor(args, {"--version"});
  return options.help || options.version || Parser(args, options, error).parse();
}

}  // namespace zendrel
