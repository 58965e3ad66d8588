// Reading and writing image lists.
#include "formats/image_list.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/numbers.h"
#include "io/input_file.h"

namespace zendrel {
namespace {

constexpr std::string_view kEmpty = "empty ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The most images a list names: as many as one sprite file holds.
constexpr std::size_t kMaxListed = 65535;
// The longest line a list the viewer writes has: a path.
constexpr std::size_t kMaxLine = PATH_MAX;

// Why `text`, after "empty ", is no image without pixels; nothing when it is
// one, which it then stores in `image`.
std::optional<std::string> parseEmpty(std::string_view text, ListedImage& image) {
  const std::optional<Size> size = parseSize(text, 0);
  if (size && size->width != 0 && size->height != 0) {
    return "has pixels (an image without them is W or H 0)";
  }
  if (size) {
    image.width = size->width;
    image.height = size->height;
    return std::nullopt;
  }
  const std::size_t x = text.find('x');
  const bool sides = x != std::string_view::npos &&
                     parseWholeNumber(text.substr(0, x), 0, UINT_MAX) &&
                     parseWholeNumber(text.substr(x + 1), 0, UINT_MAX);
  return sides ? "has a side of more than 65535 pixels" : "is not \"empty WxH\"";
}

// The line without what is no part of it: a CR before the LF, and blanks.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

Status tooManyImages(std::string_view who) {
  return Status::tooLarge(std::string(who) + " more than the " + std::to_string(kMaxListed) +
                          " images a sprite file can hold");
}

// Adds line `number` of a list, its end and blanks still on it, to `read`:
// nothing for an empty line.
Status takeLine(std::string_view line, std::size_t number, std::vector<ListedImage>& read) {
  line = trimmed(line);
  if (line.empty()) return Status::ok();
  if (read.size() == kMaxListed) return tooManyImages("it names");
  ListedImage image;
  if (!line.starts_with(kEmpty)) {
    image.path = line;
  } else if (const std::optional<std::string> wrong =
                 parseEmpty(line.substr(kEmpty.size()), image)) {
    return Status::damaged("line " + std::to_string(number) + ": \"" + std::string(line) + "\" " +
                           *wrong);
  }
  read.push_back(image);
  return Status::ok();
}

// The images of the list file at `path`, appended to `images`; read a line at
// a time, so that a list too long is refused as soon as that is known.
Status readImageList(const std::string& path, std::vector<ListedImage>& images,
                     FileSystem& fileSystem) {
  constexpr std::uint64_t kMaxListBytes = std::uint64_t{64} << 20;  // surely no list past it
  std::ifstream file;
  Status status = openRegularFile(path, file, fileSystem);
  std::uint64_t size = 0;
  if (status.isOk()) status = streamSizeWithin(file, kMaxListBytes, size);
  std::vector<ListedImage> listed;
  std::string line;
  for (std::size_t number = 1; status.isOk() && std::getline(file, line); ++number) {
    if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    status = takeLine(line, number, listed);
  }
  if (status.isOk() && file.bad()) status = Status::ioError("it could not be read whole");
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

// Whether `line`, not empty, is one the viewer writes: "empty WxH" or a PNG
// picture's name.
bool isWrittenLine(std::string_view line) {
  ListedImage image;
  if (line.starts_with(kEmpty) && !parseEmpty(line.substr(kEmpty.size()), image)) return true;
  return line.ends_with(".png");
}

// True when `existing` reads as a list the viewer writes; reads a line at a
// time, and no line longer than a path.
bool isWrittenList(std::istream& existing) {
  std::string line;
  std::size_t lines = 0;
  for (std::istreambuf_iterator<char> in(existing), end;; ++in) {
    if (in == end || *in == '\n') {
      const std::string_view text = trimmed(line);
      if (!text.empty() && (++lines > kMaxListed || !isWrittenLine(text))) return false;
      if (in == end) return true;
      line.clear();
    } else if (line.size() == kMaxLine) {
      return false;
    } else {
      line += *in;
    }
  }
}

}  // namespace

Status parseImageList(std::string_view text, std::vector<ListedImage>& images) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<ListedImage> read;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    Status status = takeLine(text.substr(0, end), number, read);
    if (!status.isOk()) return status;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  images = std::move(read);
  return Status::ok();
}

OutputKind imageListKind() { return {"an image list", isWrittenList}; }

Status expandInputs(const std::vector<std::string>& inputs, std::vector<ListedImage>& images,
                    FileSystem& fileSystem) {
  for (const std::string& input : inputs) {
    if (!input.starts_with('@')) {
      images.push_back({input, 0, 0});
    } else if (Status status = readImageList(input.substr(1), images, fileSystem); !status.isOk()) {
      status.about(input.substr(1), "image list", "read");
      return status;
    }
    if (images.size() > kMaxListed) return tooManyImages("the pictures and lists name");
  }
  return Status::ok();
}

std::string imageListLine(const ListedImage& image) {
  if (!image.isEmpty()) return image.path;
  return std::string(kEmpty) + std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace zendrel
