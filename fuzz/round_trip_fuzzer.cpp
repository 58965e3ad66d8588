// Fuzzes the round trip through all three programs: any bytes that make a
// sound sprite file are split into pictures by zendrel-view and packed again
// by zendrel-pack; the new sprite file must hold the same images, and zendrel
// must make the same image file of both. The files live in a folder of their
// own, made once per run of the fuzzer.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "formats/image_reader.h"
#include "formats/sprite_reader.h"
#include "fuzz/checks.h"
#include "pack/run.h"
#include "view/run.h"

namespace {

using zendrel::fuzzing::require;

// Larger files only run the same loops for longer.
constexpr std::uint64_t kMaxPixels = 1 << 16;
constexpr std::size_t kMaxImages = 64;

const std::string& folder() {
  static const std::string made = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zendrel-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr);
    return pattern;
  }();
  return made;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The widths, heights and indices of a sound sprite file's images, in order.
std::vector<std::string> imagesOf(const std::string& bytes) {
  std::istringstream in(bytes);
  zendrel::SpriteReader reader(in);
  std::vector<zendrel::ImageHeader> headers;
  require(zendrel::readHeaderTable(reader, headers).isOk());
  std::vector<std::string> images;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    std::string image(headers[k].pixelCount(), '\0');
    require(reader
                .readPixels(k, headers[k], 0, image.size(),
                            reinterpret_cast<std::uint8_t*>(image.data()))
                .isOk());
    images.push_back(std::to_string(headers[k].width) + "x" + std::to_string(headers[k].height) +
                     ":" + image);
  }
  return images;
}

// The sizes of a sound sprite file's images fit the limits above.
bool small(const std::string& bytes) {
  std::istringstream in(bytes);
  zendrel::SpriteReader reader(in);
  std::vector<zendrel::ImageHeader> headers;
  if (!zendrel::readHeaderTable(reader, headers).isOk() || headers.size() > kMaxImages) {
    return false;
  }
  std::uint64_t pixels = 0;
  for (const zendrel::ImageHeader& header : headers) pixels += header.pixelCount();
  return pixels <= kMaxPixels;
}

// Bytes that make a sound image file as well, and a sprite file without
// pixels (six zero bytes: no images either way), which zendrel refuses as an
// image file already, as its manual says.
bool takenForAnImageFile(const std::string& bytes) {
  std::istringstream asImage(bytes);
  std::istringstream asSprite(bytes);
  return zendrel::isImageFile(asImage) && !zendrel::isSpriteFileWithPixels(asSprite);
}

template <typename Run>
void runQuietly(Run run, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  require(run(args, out, err) == zendrel::ExitStatus::Success);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string sprite(reinterpret_cast<const char*>(data), size);
  if (!small(sprite) || takenForAnImageFile(sprite)) return 0;
  const std::string& dir = folder();
  std::filesystem::remove_all(dir + "/d");
  std::filesystem::remove(dir + "/t.spr");
  std::ofstream(dir + "/s.spr", std::ios::binary | std::ios::trunc) << sprite;
  const auto view = [](const auto& args, auto& out, auto& err) {
    return zendrel::runView(args, out, err);
  };
  const auto pack = [](const auto& args, auto& out, auto& err) {
    return zendrel::runPack(args, out, err);
  };
  const auto convert = [](const auto& args, auto& out, auto& err) {
    return zendrel::runZendrel(args, out, err);
  };
  runQuietly(view, {dir + "/s.spr", "--split", dir + "/d"});
  runQuietly(pack, {"-q", "-o", dir + "/t.spr", "@" + dir + "/d/images.txt"});
  require(imagesOf(readAll(dir + "/t.spr")) == imagesOf(sprite));
  runQuietly(convert, {dir + "/s.spr", dir + "/s.s16"});
  runQuietly(convert, {dir + "/t.spr", dir + "/t.s16"});
  require(readAll(dir + "/s.s16") == readAll(dir + "/t.s16"));
  return 0;
}
