// Builds sprite files byte by byte for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/image_header.h"

namespace zendrel::testing {

inline void appendLe16(std::string& bytes, std::uint32_t v) {
  bytes += static_cast<char>(v & 0xFF);
  bytes += static_cast<char>((v >> 8) & 0xFF);
}

inline void appendLe32(std::string& bytes, std::uint32_t v) {
  appendLe16(bytes, v & 0xFFFF);
  appendLe16(bytes, v >> 16);
}

// The image count and header table for `headers`, as they begin a sprite
// file (and, after the 4-byte format flag, an image file).
inline std::string headerTable(const std::vector<ImageHeader>& headers) {
  std::string bytes;
  appendLe16(bytes, static_cast<std::uint32_t>(headers.size()));
  for (const ImageHeader& h : headers) {
    appendLe32(bytes, h.offset);
    appendLe16(bytes, h.width);
    appendLe16(bytes, h.height);
  }
  return bytes;
}

struct TestImage {
  std::uint16_t width;
  std::uint16_t height;
  std::string indices;  // width × height palette indices
};

// A sprite file whose images lie one after another right after the table.
inline std::string packedSprite(const std::vector<TestImage>& images) {
  std::vector<ImageHeader> headers;
  auto offset = static_cast<std::uint32_t>(2 + 8 * images.size());
  for (const TestImage& image : images) {
    headers.push_back({offset, image.width, image.height});
    offset += static_cast<std::uint32_t>(image.indices.size());
  }
  std::string bytes = headerTable(headers);
  for (const TestImage& image : images) bytes += image.indices;
  return bytes;
}

// The two-image example: 2 × 1 with indices 1 and 11, 1 × 2 with 0 and 1.
inline std::string twoImageSprite() {
  return packedSprite({{2, 1, std::string("\x01\x0B", 2)}, {1, 2, std::string("\x00\x01", 2)}});
}

// What twoImageSprite() converts to: 30 bytes.
inline std::string twoImageFile565() {
  return std::string(
      "\x01\x00\x00\x00\x02\x00"
      "\x16\x00\x00\x00\x02\x00\x01\x00"
      "\x1A\x00\x00\x00\x01\x00\x02\x00"
      "\xFF\xFF\x41\x10\x00\x00\xFF\xFF",
      30);
}

inline std::string twoImageFile555() {
  return std::string(
      "\x00\x00\x00\x00\x02\x00"
      "\x16\x00\x00\x00\x02\x00\x01\x00"
      "\x1A\x00\x00\x00\x01\x00\x02\x00"
      "\xFF\x7F\x21\x08\x00\x00\xFF\x7F",
      30);
}

inline std::string bytesOf(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// An earlier image file that the programs may replace, longer than the
// examples above and told apart from them: RGB555, one 5 × 5 image.
inline std::string earlierImageFile() {
  return bytesOf({0, 0, 0, 0, 1, 0, 14, 0, 0, 0, 5, 0, 5, 0}) + std::string(50, '\x11');
}

// Four images: 2 × 1 right after the table, 0 × 7 at the last offset a
// sprite file can name, 2 × 2 over the table's own first bytes, and 3 × 1 in
// the file's last bytes, so that cutting any byte off damages the file.
inline std::string fourImageSprite() {
  return headerTable({{34, 2, 1}, {0xFFFFFFFFu, 0, 7}, {0, 2, 2}, {36, 3, 1}}) +
         bytesOf({11, 241, 0x80, 14, 255});
}

// What fourImageSprite() converts to in 565: 56 bytes.
inline std::string fourImageFile565() {
  return bytesOf({1, 0, 0, 0, 4, 0}) +                    // format flag, count
         bytesOf({38, 0, 0, 0, 2, 0, 1, 0}) +             // 2 × 1
         bytesOf({42, 0, 0, 0, 0, 0, 7, 0}) +             // 0 × 7
         bytesOf({42, 0, 0, 0, 2, 0, 2, 0}) +             // 2 × 2
         bytesOf({50, 0, 0, 0, 3, 0, 1, 0}) +             // 3 × 1
         bytesOf({0x41, 0x10, 0xBD, 0xF7}) +              // indices 11, 241
         bytesOf({0xFF, 0xFF, 0, 0, 0x6D, 0x2A, 0, 0}) +  // indices 4, 0, 34, 0
         bytesOf({0xA2, 0xCA, 0x26, 0x19, 0xFF, 0xFF});   // indices 128, 14, 255
}

}  // namespace zendrel::testing
