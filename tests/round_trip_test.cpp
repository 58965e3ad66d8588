// The round trip through all three programs, in-process: any sound sprite
// file, split into pictures by zendrel-view and packed again by
// zendrel-pack, gives the same images, and zendrel the same image files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/run.h"
#include "formats/sprite_reader.h"
#include "pack/run.h"
#include "tests/support/run_outcome.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"
#include "view/palette_file.h"
#include "view/run.h"

namespace zendrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct Image {
  ImageHeader size;  // offsets aside
  std::string indices;
  bool operator==(const Image& other) const {
    return size.width == other.size.width && size.height == other.size.height &&
           indices == other.indices;
  }
};

// The images of the sprite file at `path`, offsets aside.
std::vector<Image> imagesOf(const std::string& path) {
  std::istringstream in(readFile(path));
  SpriteReader reader(in);
  std::vector<ImageHeader> headers;
  EXPECT_TRUE(readHeaderTable(reader, headers).isOk());
  std::vector<Image> images;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    std::string indices(headers[k].pixelCount(), '\0');
    auto* into = reinterpret_cast<std::uint8_t*>(indices.data());
    EXPECT_TRUE(reader.readPixels(k, headers[k], 0, indices.size(), into).isOk());
    images.push_back({headers[k], indices});
  }
  return images;
}

// A sound sprite file of random images: some without pixels, lying anywhere
// in the file, overlapping each other and the table.
std::string randomSprite(std::mt19937& random) {
  const std::size_t count = random() % 12;
  std::string bytes(2 + 8 * count + 64 + random() % 300, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  std::vector<ImageHeader> headers;
  for (std::size_t k = 0; k < count; ++k) {
    auto width = static_cast<std::uint16_t>(random() % 9);
    auto height = static_cast<std::uint16_t>(random() % 9);
    const std::size_t n = std::size_t{width} * height;
    const std::uint32_t offset =
        n == 0 ? static_cast<std::uint32_t>(random()) : random() % (bytes.size() - n + 1);
    headers.push_back({offset, width, height});
  }
  const std::string table = testing::headerTable(headers);
  return table + bytes.substr(table.size());
}

// Runs a program in-process and expects no error line from it.
template <typename Run>
int quietly(Run run, const std::vector<std::string>& args) {
  const testing::RunOutcome outcome =
      testing::captured([&](std::ostream& out, std::ostream& err) { return run(args, out, err); });
  EXPECT_EQ(outcome.err, "");
  return outcome.status;
}

int view(const std::vector<std::string>& args) {
  return quietly([](const auto& a, auto& out, auto& err) { return runView(a, out, err); }, args);
}

int pack(const std::vector<std::string>& args) {
  return quietly([](const auto& a, auto& out, auto& err) { return runPack(a, out, err); }, args);
}

int convert(const std::vector<std::string>& args) {
  return quietly([](const auto& a, auto& out, auto& err) { return runZendrel(a, out, err); }, args);
}

TEST(RoundTripTest, SplitAndPackGiveTheSameImages) {
  std::mt19937 random(20261212);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same files every run
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    writeFile(dir / "s.spr", randomSprite(random));
    ASSERT_EQ(view({dir / "s.spr", "--split", dir / "d"}), 0);
    ASSERT_EQ(pack({"-q", "-o", dir / "t.spr", "@" + (dir / "d/images.txt")}), 0);
    EXPECT_EQ(imagesOf(dir / "t.spr"), imagesOf(dir / "s.spr"));
    for (const char* format : {"565", "555"}) {
      ASSERT_EQ(convert({dir / "s.spr", dir / "s.s16", format}), 0);
      ASSERT_EQ(convert({dir / "t.spr", dir / "t.s16", format}), 0);
      EXPECT_TRUE(readFile(dir / "s.s16") == readFile(dir / "t.s16")) << format;
    }
  }
}

// The swatch is a palette picture with the sprite palette: it packs into
// one image whose every cell holds its own index.
TEST(RoundTripTest, SwatchPacksBackToItsIndices) {
  TempDir dir;
  ASSERT_EQ(view({"--palette", dir / "swatch.png"}), 0);
  ASSERT_EQ(pack({"-q", "-o", dir / "swatch.spr", dir / "swatch.png"}), 0);
  const std::vector<Image> images = imagesOf(dir / "swatch.spr");
  ASSERT_EQ(images.size(), 1u);
  for (int index = 0; index < 256; ++index) {
    const std::size_t x = index % 16 * kSwatchCell + 20;
    const std::size_t y = index / 16 * kSwatchCell + 5;
    EXPECT_EQ(static_cast<std::uint8_t>(images[0].indices[y * 16 * kSwatchCell + x]), index);
  }
}

}  // namespace
}  // namespace zendrel
