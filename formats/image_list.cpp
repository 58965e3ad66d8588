// Reading and writing image lists.
#include "formats/image_list.h"

#include <filesystem>

#include "base/numbers.h"
#include "io/input_file.h"

namespace zendrel {
namespace {

constexpr std::string_view kEmpty = "empty ";

// "W x H" after "empty ", as an image without pixels.
bool parseEmpty(std::string_view text, ListedImage& image) {
  const std::optional<Size> size = parseSize(text, 0);
  if (!size || (size->width != 0 && size->height != 0)) return false;
  image.width = size->width;
  image.height = size->height;
  return true;
}

// The images of the list file at `path`, appended to `images`.
Status readImageList(const std::string& path, std::vector<ListedImage>& images,
                     FileSystem& fileSystem) {
  constexpr std::uint64_t kMaxListBytes = std::uint64_t{64} << 20;  // surely no list past it
  std::vector<std::uint8_t> bytes;
  Status status = readWholeFile(path, kMaxListBytes, bytes, fileSystem);
  std::vector<ListedImage> listed;
  if (status.isOk()) {
    status = parseImageList({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, listed);
  }
  if (!status.isOk()) return status;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (ListedImage& image : listed) {
    if (!image.isEmpty() && std::filesystem::path(image.path).is_relative()) {
      image.path = (folder / image.path).string();
    }
  }
  images.insert(images.end(), listed.begin(), listed.end());
  return status;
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

Status expandInputs(const std::vector<std::string>& inputs, std::vector<ListedImage>& images,
                    FileSystem& fileSystem) {
  for (const std::string& input : inputs) {
    if (!input.starts_with('@')) {
      images.push_back({input, 0, 0});
      continue;
    }
    const std::string list = input.substr(1);
    if (Status status = readImageList(list, images, fileSystem); !status.isOk()) {
      return std::move(status.about(list, "image list", "read"));
    }
  }
  return Status::ok();
}

std::string imageListLine(const ListedImage& image) {
  if (!image.isEmpty()) return image.path;
  return std::string(kEmpty) + std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace zendrel
