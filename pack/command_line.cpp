// Parsing zendrel-pack's command line.
#include "pack/command_line.h"

#include "base/argument_parser.h"
#include "base/file_name.h"

namespace zendrel {
namespace {

// Only these exact, case-sensitive spellings match. Anything else, "fs" included, gives nullopt,
// and the caller reports it as a wrong value.
std::optional<Dither> parseDither(const std::string& text) {
  if (text == "none") return Dither::None;
  if (text == "floyd-steinberg") return Dither::FloydSteinberg;
  if (text == "ordered") return Dither::Ordered;
  return std::nullopt;
}

// One pass over the arguments, keeping what it has read so far.
class Parser : public ArgumentParser {
 public:
  Parser(const std::vector<std::string>& args, PackOptions& options, std::string& error)
      : ArgumentParser(args, error), options_(options) {}

  // Options and names may come in any order, so the checks for a missing output or input, --format
  // without --image-file, and one name for both files run only after every argument is taken.
  bool parse() {
    if (!takeArguments()) return false;
    if (!outputGiven_) return fail("Missing the sprite file to write (-o <out.spr>)");
    if (options_.inputs.empty()) return fail("Missing the pictures to pack");
    // formatGiven_ is needed because options_.format always holds a value: "--format 565" alone
    // would otherwise look like no --format at all.
    if (formatGiven_ && options_.imageFile.empty()) {
      return fail("--format is the image file's: give --image-file <out.s16> too");
    }
    // The names are compared as written: "-o x --image-file x" fails here.
    if (!options_.imageFile.empty() && options_.imageFile == options_.output) {
      return fail("One name for the sprite file and the image file: " + options_.output);
    }
    return true;
  }

 private:
  // -q takes no value, so it is handled before the list of options that do; any other option not
  // in that list is unknown.
  bool takeOption(const std::string& option) override {
    if (option == "-q" || option == "--quiet") {
      options_.quiet = true;
      return true;
    }
    if (option != "-o" && option != "--tile" && option != "--dither" && option != "--transparent" &&
        option != "--image-file" && option != "--format") {
      return fail("Unknown option: " + option);
    }
    // A null value ends the parse with false; `error` is left as valueOf set it, since fail is not
    // called here.
    const std::string* value = valueOf(option);
    if (value == nullptr) return false;
    if (option == "-o") return takeOutput(*value);
    if (option == "--image-file") return takeImageFile(*value);
    if (option == "--format") return takeFormat(option, *value);
    if (option == "--tile") return takeTile(option, *value);
    if (option == "--dither") return takeDither(option, *value);
    // The list above leaves --transparent as the only option not yet handled.
    return takeTransparent(option, *value);
  }

  bool takeOutput(const std::string& value) {
    if (value.empty()) return fail("Empty name for the sprite file");
    // Case is ignored, so "art.PNG" is refused like "art.png".
    if (endsWithIgnoringCase(value, ".s16") || endsWithIgnoringCase(value, ".png")) {
      return fail("Not a name for a sprite file: " + value +
                  " (.s16 names an image file and .png a picture; name it .spr)");
    }
    if (outputGiven_)
      return fail("Two sprite files to write: " + options_.output + " and " + value);
    options_.output = value;
    outputGiven_ = true;
    return true;
  }

  bool takeImageFile(const std::string& value) {
    if (value.empty()) return fail("Empty name for the image file");
    if (endsWithIgnoringCase(value, ".spr") || endsWithIgnoringCase(value, ".png")) {
      return fail("Not a name for an image file: " + value +
                  " (.spr names a sprite file and .png a picture; name it .s16)");
    }
    // A non-empty imageFile marks an earlier --image-file, which works because an empty name is
    // refused above.
    if (!options_.imageFile.empty()) {
      return fail("Two image files to write: " + options_.imageFile + " and " + value);
    }
    options_.imageFile = value;
    return true;
  }

  bool takeFormat(const std::string& option, const std::string& value) {
    const std::optional<PixelFormat> format = pixelFormatNamed(value);
    if (!format) return wrongValue(option, value, "565 or 555");
    options_.format = *format;
    formatGiven_ = true;
    return true;
  }

  bool takeTile(const std::string& option, const std::string& value) {
    // parseSize takes 1 as its minimum. When it fails, tile is left empty and the parse ends
    // through wrongValue; the tests refuse "16", "0x8", "8x65536" and "8X8".
    options_.tile = parseSize(value, 1);
    return options_.tile || wrongValue(option, value, "WxH, each from 1 to 65535, such as 16x16");
  }

  bool takeDither(const std::string& option, const std::string& value) {
    const std::optional<Dither> dither = parseDither(value);
    if (!dither) return wrongValue(option, value, "none, floyd-steinberg or ordered");
    options_.dither = *dither;
    return true;
  }

  bool takeTransparent(const std::string& option, const std::string& value) {
    // The range 0..255 makes the narrowing cast below lossless; the tests refuse "256" and "-1".
    const std::optional<unsigned> index = parseWholeNumber(value, 0, 255);
    if (!index) return wrongValue(option, value, "a palette index from 0 to 255");
    options_.transparent = static_cast<std::uint8_t>(*index);
    return true;
  }

  bool takeName(const std::string& input) override {
    // "@" alone names a list with an empty name, so it is refused like "".
    if (input.empty() || input == "@") return fail("Empty name for a picture or list");
    options_.inputs.push_back(input);
    return true;
  }

  PackOptions& options_;
  bool outputGiven_ = false;
  bool formatGiven_ = false;
};

}  // namespace

bool parsePackCommandLine(const std::vector<std::string>& args, PackOptions& options,
                          std::string& error) {
  // Resetting first means nothing from an earlier call or from the caller survives.
  options = PackOptions();
  options.help = asksFor(args, {"--help", "-h"});
  // Help wins: with both --help and --version, only help is set.
  options.version = !options.help && asksFor(args, {"--version"});
  // On help or version the Parser never runs, so unknown options and a missing output are not
  // reported.
  return options.help || options.version || Parser(args, options, error).parse();
}

}  // namespace zendrel
