// zendrel_make_sprite <out.spr> <count> <width> <height>: writes a sprite
// file of random palette indices for timing the converter.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/random_sprite.h"

namespace zendrel {
namespace {

// `text` as a whole number from 0 to 65535; false for anything else.
bool parse16(const std::string& text, std::uint16_t& value) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long number = std::stoul(text);
  value = static_cast<std::uint16_t>(number);
  return number <= 65535;
}

int makeSprite(const std::vector<std::string>& args) {
  std::uint16_t count = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  if (args.size() != 4 || !parse16(args[1], count) || !parse16(args[2], width) ||
      !parse16(args[3], height)) {
    std::cerr << "usage: zendrel_make_sprite <out.spr> <count> <width> <height>\n"
                 "count, width and height are whole numbers from 0 to 65535\n";
    return 2;
  }
  if (!fitsInSpriteFile(count, width, height)) {
    std::cerr << "Too many index bytes for one sprite file: " << args[0] << "\n";
    return 1;
  }
  std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
  writeRandomSprite(out, count, width, height);
  out.close();
  if (!out) {
    std::cerr << "Could not write sprite file: " << args[0] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  return zendrel::makeSprite(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
