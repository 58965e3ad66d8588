// Parsing zendrel-view's command line.
#include "view/command_line.h"

#include <algorithm>
#include <cctype>

namespace zendrel {
namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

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

// Moves `i` from an option onto its value; nullptr, with `error` set, when
// the option ends the command line.
const std::string* nextValue(const std::vector<std::string>& args, std::size_t& i,
                             std::string& error) {
  if (i + 1 == args.size()) {
    error = "Missing value for " + args[i];
    return nullptr;
  }
  return &args[++i];
}

bool wrongValue(const std::string& option, const std::string& value, const std::string& wanted,
                std::string& error) {
  error = "Wrong value for " + option + ": " + value + " (" + wanted + ")";
  return false;
}

bool takeOption(const std::vector<std::string>& args, std::size_t& i, ViewOptions& options,
                std::optional<FileKind>& kind, std::string& error) {
  const std::string& option = args[i];
  if (option != "--as" && option != "--scale" && option != "--kind") {
    error = "Unknown option: " + option;
    return false;
  }
  const std::string* value = nextValue(args, i, error);
  if (value == nullptr) return false;
  if (option == "--as") {
    if (*value != "565" && *value != "555") return wrongValue(option, *value, "565 or 555", error);
    options.drawAs = *value == "555" ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
  } else if (option == "--scale") {
    const std::optional<unsigned> scale = parseScale(*value);
    if (!scale) {
      return wrongValue(option, *value, "a whole number from 1 to " + std::to_string(kMaxScale),
                        error);
    }
    options.scale = *scale;
  } else {
    if (*value != "spr" && *value != "s16") return wrongValue(option, *value, "spr or s16", error);
    kind = *value == "spr" ? FileKind::Sprite : FileKind::Image;
  }
  return true;
}

bool takeName(const std::string& name, ViewOptions& options, std::size_t& names,
              std::string& error) {
  if (names == 2) {
    error = "Too many names: " + name + " (one file to show and one contact sheet at most)";
    return false;
  }
  (names++ == 0 ? options.file : options.sheet) = name;
  return true;
}

bool settleKind(std::optional<FileKind> kind, ViewOptions& options, std::string& error) {
  if (!kind && endsWithIgnoringCase(options.file, ".spr")) kind = FileKind::Sprite;
  if (!kind && endsWithIgnoringCase(options.file, ".s16")) kind = FileKind::Image;
  if (!kind) {
    error = "Cannot tell the kind of file: " + options.file +
            " (name it .spr or .s16, or use --kind spr or --kind s16)";
    return false;
  }
  options.kind = *kind;
  return true;
}

}  // namespace

bool parseViewCommandLine(const std::vector<std::string>& args, ViewOptions& options,
                          std::string& error) {
  options = ViewOptions();
  if (std::any_of(args.begin(), args.end(),
                  [](const std::string& a) { return a == "--help" || a == "-h"; })) {
    options.help = true;
    return true;
  }
  std::optional<FileKind> kind;
  std::size_t names = 0;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool taken = true;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      taken = takeOption(args, i, options, kind, error);
    } else {
      taken = takeName(arg, options, names, error);
    }
    if (!taken) return false;
  }
  if (names == 0) {
    error = "Missing the file to show";
    return false;
  }
  return settleKind(kind, options, error);
}

}  // namespace zendrel
