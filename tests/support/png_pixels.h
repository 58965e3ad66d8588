// Decodes PNG pictures for tests, so they can check chosen pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colour/rgb.h"

namespace zendrel::testing {

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Rgb> pixels;  // row after row; empty when the PNG could not be decoded

  Rgb at(std::uint32_t x, std::uint32_t y) const { return pixels.at(std::size_t{y} * width + x); }
};

// Decodes `bytes` as a PNG into 8-bit RGB.
inline Picture decodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height,
                  std::vector<Rgb>(std::size_t{image.width} * image.height)};
  static_assert(sizeof(Rgb) == 3);
  if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) return {};
  return picture;
}

}  // namespace zendrel::testing
