// Reading and writing image lists.
#include "formats/image_list.h"

#include "io/argument_parser.h"

namespace zendrel {
namespace {

constexpr std::string_view kEmpty = "empty ";

// A side of at most 65535 pixels, digits only.
bool parseSide(std::string_view text, std::uint16_t& side) {
  const std::optional<unsigned> value = parseWholeNumber(text, 0, 65535);
  if (value) side = static_cast<std::uint16_t>(*value);
  return value.has_value();
}

// "W x H" after "empty ", as an image without pixels.
bool parseEmpty(std::string_view size, ListedImage& image) {
  const std::size_t x = size.find('x');
  return x != std::string_view::npos && parseSide(size.substr(0, x), image.width) &&
         parseSide(size.substr(x + 1), image.height) && (image.width == 0 || image.height == 0);
}

}  // namespace

Status parseImageList(std::string_view text, std::vector<ListedImage>& images) {
  std::vector<ListedImage> read;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    ListedImage image;
    if (!line.starts_with(kEmpty)) {
      image.path = line;
    } else if (!parseEmpty(line.substr(kEmpty.size()), image)) {
      return Status::damaged("line " + std::to_string(number) + ": \"" + std::string(line) +
                             "\" is no image without pixels (empty WxH, W or H 0)");
    }
    read.push_back(image);
  }
  images = std::move(read);
  return Status::ok();
}

std::string imageListLine(const ListedImage& image) {
  if (!image.isEmpty()) return image.path;
  return std::string(kEmpty) + std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace zendrel
