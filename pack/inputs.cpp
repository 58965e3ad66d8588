// Reading image lists named on the command line.
#include "pack/inputs.h"

#include <cstdint>
#include <filesystem>

#include "io/input_file.h"

namespace zendrel {
namespace {

// Lists are text; a longer one is surely not a list.
constexpr std::uint64_t kMaxListBytes = std::uint64_t{64} << 20;

// The images of the list at `path`, their paths joined to the list's folder.
Status readList(const std::string& path, std::vector<ListedImage>& images) {
  std::vector<std::uint8_t> bytes;
  Status status = readWholeFile(path, kMaxListBytes, bytes);
  std::vector<ListedImage> listed;
  if (status.isOk()) {
    status = parseImageList({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, listed);
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (ListedImage& image : listed) {
    if (!image.isEmpty() && std::filesystem::path(image.path).is_relative()) {
      image.path = (folder / image.path).string();
    }
    images.push_back(image);
  }
  return status;
}

}  // namespace

Status expandInputs(const std::vector<std::string>& inputs, std::vector<ListedImage>& images,
                    std::string& list) {
  for (const std::string& input : inputs) {
    if (!input.starts_with('@')) {
      images.push_back({input, 0, 0});
      continue;
    }
    list = input.substr(1);
    Status status = readList(list, images);
    if (!status.isOk()) return status;
  }
  return Status::ok();
}

}  // namespace zendrel
