// Reading whole numbers and sizes.
#include "base/numbers.h"

#include <charconv>

namespace zendrel {

// std::from_chars for an unsigned type takes no sign and no leading space, so "+1", "-1" and " 1"
// fail. "007" reads as 7. A value too large for unsigned comes back as an error and does not wrap.
// The stop check turns away trailing text such as "1x".
std::optional<unsigned> parseWholeNumber(std::string_view text, unsigned least, unsigned most) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

std::optional<Size> parseSize(std::string_view text, unsigned least) {
  // The text is split at its first lowercase 'x'. "16X8" has none, and "16x8x2" leaves "8x2" for
  // the height, which fails the stop check.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<unsigned> width = parseWholeNumber(text.substr(0, x), least, 65535);
  const std::optional<unsigned> height = parseWholeNumber(text.substr(x + 1), least, 65535);
  if (!width || !height) return std::nullopt;
  // Both parts are capped at 65535, so these casts keep every value.
  return Size{static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height)};
}

}  // namespace zendrel
