// Parsing zendrel-pack's command line.
#include "pack/command_line.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace zendrel {
namespace {

// A whole number from `least` to `most`, digits only.
std::optional<unsigned> parseNumber(const std::string& text, unsigned least, unsigned most) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

// "WxH", each side from 1 to 65535.
std::optional<TileSize> parseTile(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<unsigned> width = parseNumber(text.substr(0, x), 1, 65535);
  const std::optional<unsigned> height = parseNumber(text.substr(x + 1), 1, 65535);
  if (!width || !height) return std::nullopt;
  return TileSize{static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height)};
}

std::optional<Dither> parseDither(const std::string& text) {
  if (text == "none") return Dither::None;
  if (text == "floyd-steinberg") return Dither::FloydSteinberg;
  if (text == "ordered") return Dither::Ordered;
  return std::nullopt;
}

// One pass over the arguments, keeping what it has read so far.
class Parser {
 public:
  Parser(const std::vector<std::string>& args, PackOptions& options, std::string& error)
      : args_(args), options_(options), error_(error) {}

  bool parse() {
    for (i_ = 0; i_ < args_.size(); ++i_) {
      const std::string& arg = args_[i_];
      if (!optionsEnded_ && arg == "--") {
        optionsEnded_ = true;
      } else if (!optionsEnded_ && arg.size() > 1 && arg[0] == '-') {
        if (!takeOption(arg)) return false;
      } else if (!takeInput(arg)) {
        return false;
      }
    }
    if (!outputGiven_) return fail("Missing the sprite file to write (-o <out.spr>)");
    if (options_.inputs.empty()) return fail("Missing the pictures to pack");
    return true;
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
    if (option == "-q" || option == "--quiet") {
      options_.quiet = true;
      return true;
    }
    if (option != "-o" && option != "--tile" && option != "--dither" && option != "--transparent") {
      return fail("Unknown option: " + option);
    }
    if (i_ + 1 == args_.size()) return fail("Missing value for " + option);
    const std::string& value = args_[++i_];
    if (option == "-o") return takeOutput(value);
    if (option == "--tile") return takeTile(option, value);
    if (option == "--dither") return takeDither(option, value);
    return takeTransparent(option, value);
  }

  bool takeOutput(const std::string& value) {
    if (value.empty()) return fail("Empty name for the sprite file");
    if (outputGiven_)
      return fail("Two sprite files to write: " + options_.output + " and " + value);
    options_.output = value;
    outputGiven_ = true;
    return true;
  }

  bool takeTile(const std::string& option, const std::string& value) {
    options_.tile = parseTile(value);
    return options_.tile || wrongValue(option, value, "WxH, each from 1 to 65535, such as 16x16");
  }

  bool takeDither(const std::string& option, const std::string& value) {
    const std::optional<Dither> dither = parseDither(value);
    if (!dither) return wrongValue(option, value, "none, floyd-steinberg or ordered");
    options_.dither = *dither;
    return true;
  }

  bool takeTransparent(const std::string& option, const std::string& value) {
    const std::optional<unsigned> index = parseNumber(value, 0, 255);
    if (!index) return wrongValue(option, value, "a palette index from 0 to 255");
    options_.transparent = static_cast<std::uint8_t>(*index);
    return true;
  }

  bool takeInput(const std::string& input) {
    if (input.empty() || input == "@") return fail("Empty name for a picture or list");
    options_.inputs.push_back(input);
    return true;
  }

  const std::vector<std::string>& args_;
  PackOptions& options_;
  std::string& error_;
  std::size_t i_ = 0;
  bool optionsEnded_ = false;
  bool outputGiven_ = false;
};

bool asks(const std::vector<std::string>& args, std::initializer_list<const char*> words) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [&](const std::string& arg) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return arg == word; });
  });
}

}  // namespace

bool parsePackCommandLine(const std::vector<std::string>& args, PackOptions& options,
                          std::string& error) {
  options = PackOptions();
  options.help = asks(args, {"--help", "-h"});
  options.version = !options.help && asks(args, {"--version"});
  return options.help || options.version || Parser(args, options, error).parse();
}

}  // namespace zendrel
