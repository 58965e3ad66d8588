// zendrel_make_pictures <dir>: writes the PNG pictures bench/pack.sh packs,
// the same bytes every time: photo.png, 4096 x 4096 smooth colours with noise
// like a photograph; smooth.png, 2048 x 2048 waves of a few thousand colours;
// noise.png, the same waves under noise of ±48 levels, 1.7 million colours in
// 4.2 million pixels; sheet.png, 4080 x 4112 pixels of 65535 tiles of 16 x 16
// in palette colours, like a tile set; and tiles/0000.png to 1999.png, 64 x 64
// photo-like pictures, with tiles/list.txt naming them.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "base/wording.h"
#include "colour/rgb.h"
#include "io/output_file.h"
#include "png/png_writer.h"

namespace zendrel {
namespace {

// Pixel (x, y) of a photo-like picture of `side` pixels: smooth waves of
// colour and a little noise.
Rgb photoPixel(std::uint32_t x, std::uint32_t y, std::uint32_t side, std::mt19937& noise) {
  const double u = static_cast<double>(x) / side;
  const double v = static_cast<double>(y) / side;
  const auto channel = [&](double wave) {
    const double level = 127.5 + 110 * wave + static_cast<double>(noise() % 17) - 8;
    return static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
  };
  return {channel(std::sin(6.1 * u + 2 * v)), channel(std::cos(4.3 * v - 3 * u)),
          channel(std::sin(9.7 * u * v + 1))};
}

// The waves of smooth.png at (x, y), each channel from 7.5 to 247.5.
std::array<double, 3> waves(std::uint32_t x, std::uint32_t y) {
  const double u = x / 2048.0;
  const double v = y / 2048.0;
  return {127.5 + 120 * std::sin(3.1 * u + v), 127.5 + 120 * std::cos(2.3 * v - 1.5 * u),
          127.5 + 120 * std::sin(4.7 * u * v + 1)};
}

// Pixel (x, y) of smooth.png: its waves in steps of 4 levels.
Rgb smoothPixel(std::uint32_t x, std::uint32_t y) {
  const std::array<double, 3> level = waves(x, y);
  const auto channel = [](double wave) {
    return static_cast<std::uint8_t>(std::lround(wave) / 4 * 4);
  };
  return {channel(level[0]), channel(level[1]), channel(level[2])};
}

// Pixel (x, y) of noise.png: the waves of smooth.png with noise of ±48 levels.
Rgb noisePixel(std::uint32_t x, std::uint32_t y, std::mt19937& noise) {
  const std::array<double, 3> level = waves(x, y);
  const auto channel = [&](double wave) {
    const double noisy = wave + static_cast<double>(noise() % 97) - 48;
    return static_cast<std::uint8_t>(std::clamp(noisy, 0.0, 255.0));
  };
  return {channel(level[0]), channel(level[1]), channel(level[2])};
}

// Writes a picture of `width` × `height` whose pixels `pixel` gives.
template <typename Pixel>
bool writePicture(const std::string& path, std::uint32_t width, std::uint32_t height, Pixel pixel) {
  OutputFile file;
  Status status = file.create(path, pngPictureKind(), "picture");
  PngWriter writer(file);
  if (status.isOk()) status = writer.start(width, height);
  std::vector<Rgb> row(width);
  for (std::uint32_t y = 0; status.isOk() && y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
    status = writer.writeRow(reinterpret_cast<const std::uint8_t*>(row.data()));
  }
  if (status.isOk()) status = writer.finish();
  if (status.isOk()) status = file.commit(OutputFile::Last::No);
  if (!status.isOk()) std::cerr << "Could not write " << path << ": " << status.detail() << '\n';
  return status.isOk();
}

bool writeAll(const std::string& dir) {
  std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same pictures every run
  const std::array<Rgb, 256> palette = paletteAsRgb();
  bool written = writePicture(
      dir + "/photo.png", 4096, 4096,
      [&](std::uint32_t x, std::uint32_t y) { return photoPixel(x, y, 4096, random); });
  written = written && writePicture(dir + "/smooth.png", 2048, 2048, smoothPixel);
  written = written &&
            writePicture(dir + "/noise.png", 2048, 2048, [&](std::uint32_t x, std::uint32_t y) {
              return noisePixel(x, y, random);
            });
  // Each tile a few palette colours in blocks, like pixel art.
  written = written && writePicture(dir + "/sheet.png", 255 * 16, 257 * 16,
                                    [&](std::uint32_t x, std::uint32_t y) {
                                      const std::uint32_t tile = y / 16 * 255 + x / 16;
                                      return palette[(tile * 7 + x / 4 % 2 + y / 4 % 3) % 256];
                                    });
  std::filesystem::create_directories(dir + "/tiles");
  std::ofstream list(dir + "/tiles/list.txt");
  for (int k = 0; written && k < 2000; ++k) {
    const std::string name = padLeft(std::to_string(k), 4, '0') + ".png";
    list << name << '\n';
    const std::string path = dir + "/tiles/";
    written = writePicture(path + name, 64, 64, [&](std::uint32_t x, std::uint32_t y) {
      return photoPixel(x + 64 * (k % 64), y + 64 * (k / 64), 4096, random);
    });
  }
  return written && list.good();
}

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zendrel_make_pictures <dir>\n";
    return 2;
  }
  return zendrel::writeAll(argv[1]) ? 0 : 1;
}
