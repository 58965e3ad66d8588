// Wording a failure's line.
#include "base/status.h"

#include <cctype>

namespace zendrel {
namespace {

std::string capitalised(std::string text) {
  // The byte goes through unsigned char because std::toupper is undefined for negative char
  // values. For example, "image file" becomes "Image file".
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "a sprite file", "an image file".
std::string withArticle(const std::string& noun) {
  // Only lowercase vowels count: "image file" gets "an", "sprite file" gets "a".
  const bool vowel =
      !noun.empty() && std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

// "<lead>: <path>: <detail>", leaving out what is empty.
std::string joined(std::string lead, const std::string& path, const std::string& detail,
                   bool named) {
  // What decides whether the path appears is named, not whether the path is empty.
  if (named) lead += ": " + path;
  if (!detail.empty()) lead += ": " + detail;
  return lead;
}

}  // namespace

Status& Status::about(std::string_view path, std::string_view what, std::string_view doing) & {
  // The first about() keeps its names, so outer operations that name their own files do not
  // replace the innermost one.
  if (isOk() || named_) return *this;
  path_ = path;
  what_ = what;
  doing_ = doing;
  named_ = true;
  return *this;
}

std::string Status::line() const {
  const std::string noun = what_.empty() ? "file" : what_;
  switch (code_) {
    case Code::Ok:
      return "";
    case Code::Damaged:
      return joined("Damaged " + noun, path_, detail_, named_);
    case Code::TooLarge:
      return joined(capitalised(noun) + " too large", path_, detail_, named_);
    case Code::NoMemory:
      return joined("Out of memory", path_, detail_, named_);
    case Code::IoError:
    case Code::Unsuitable: {
      // A status with no about() gives "Could not go on: <detail>".
      if (!named_) return joined("Could not go on", path_, detail_, false);
      // Opening and creating drop the detail, so ioError("") about a.spr for "open" reads "Could
      // not open sprite file: a.spr".
      const bool reasonless = doing_ == "open" || doing_ == "create";
      const std::string& reason = reasonless ? std::string() : detail_;
      // With no what, the path moves into the lead, and named is false so it is not repeated:
      // "Could not pack a.png: <detail>".
      if (what_.empty()) return joined("Could not " + doing_ + " " + path_, path_, reason, false);
      return joined("Could not " + doing_ + " " + what_, path_, reason, true);
    }
    case Code::WrongKind:
      if (doing_ == "read") return joined("Not " + withArticle(noun), path_, detail_, named_);
      // Any doing other than "read" puts the path into the lead: "Will not replace x.spr:
      // <detail>".
      return joined("Will not replace " + path_, path_, detail_, false);
  }
  // This is reached only for a code outside the enumerators, and it gives the detail alone.
  return detail_;
}

}  // namespace zendrel
