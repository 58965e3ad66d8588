// Image files as C headers: the text, the array's name, what a header may
// replace, and a file that changes while it is written.
#include "view/c_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/support/claimed_size_file.h"

namespace zendrel {
namespace {

TEST(CHeaderTest, TheBytesAsAnAlignedArrayWithItsSize) {
  std::string bytes(18, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 15);
  std::istringstream file(bytes);
  file.seekg(5);
  MemorySink out;
  ASSERT_TRUE(writeCHeader(file, 18, "pets.s16", "pets", out).isOk());
  EXPECT_EQ(out.bytes(),
            "/* Written by zendrel-view --c-header from pets.s16; do not edit. */\n"
            "/* The image file's bytes, aligned for zendrel/s16.h: zs16_open(&file, pets, "
            "pets_size). They are static:\n"
            " * include this header in the one file that reads them. */\n"
            "#ifndef ZENDREL_IMAGE_FILE_PETS_H\n"
            "#define ZENDREL_IMAGE_FILE_PETS_H\n"
            "\n"
            "#include <stddef.h>\n"
            "#include <stdint.h>\n"
            "\n"
            "#if defined(__cplusplus) && __cplusplus >= 201103L\n"
            "#define ZENDREL_IMAGE_FILE_PETS_ALIGNED alignas(4)\n"
            "#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L\n"
            "#define ZENDREL_IMAGE_FILE_PETS_ALIGNED _Alignas(4)\n"
            "#elif defined(__GNUC__)\n"
            "#define ZENDREL_IMAGE_FILE_PETS_ALIGNED __attribute__((aligned(4)))\n"
            "#else\n"
            "#define ZENDREL_IMAGE_FILE_PETS_ALIGNED\n"
            "#endif\n"
            "\n"
            "ZENDREL_IMAGE_FILE_PETS_ALIGNED static const uint8_t pets[18] = {\n"
            "    0x00, 0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78, 0x87, 0x96, 0xa5, 0xb4, "
            "0xc3, 0xd2, 0xe1,\n"
            "    0xf0, 0xff,\n"
            "};\n"
            "static const size_t pets_size = 18;\n"
            "\n"
            "#undef ZENDREL_IMAGE_FILE_PETS_ALIGNED\n"
            "\n"
            "#endif\n");
  EXPECT_EQ(file.tellg(), 5) << "the stream is left where it stood";
}

// A block of 64 KiB and 20 bytes more: the lines of 16 go on across blocks.
TEST(CHeaderTest, LinesAcrossBlocks) {
  const std::string bytes(65536 + 20, '\x7F');
  std::istringstream file(bytes);
  MemorySink out;
  ASSERT_TRUE(writeCHeader(file, bytes.size(), "a.s16", "a", out).isOk());
  std::istringstream text(out.bytes());
  std::vector<std::size_t> perLine;
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("    0x")) continue;
    std::size_t count = 0;
    for (std::size_t at = line.find("0x7f,"); at != std::string::npos; at = line.find("0x", at + 1))
      ++count;
    perLine.push_back(count);
  }
  ASSERT_EQ(perLine.size(), 4098u);
  EXPECT_EQ(std::count(perLine.begin(), perLine.end(), 16u), 4097);
  EXPECT_EQ(perLine.back(), 4u);
}

TEST(CHeaderTest, AFileShorterThanItsSizeFailsToBeRead) {
  testing::ClaimedSizeFile shrunk("abcdefghij", 10, 30);
  std::istream file(&shrunk);
  MemorySink out;
  const Status status = writeCHeader(file, 30, "a.s16", "a", out);
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(),
            "only 10 bytes of its 30 could be read; the file changed while it was read");
}

TEST(CHeaderTest, NamesOfArrays) {
  for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
           {"sprites.h", "sprites"},
           {"out/sprites.H", "sprites"},
           {"art.d/2x-icons.h", "_2x_icons"},
           {"a.b.h", "a_b"},
           {".h", "_h"},
           {"header", "header"},
           {"/dev/stdout", "stdout"},
           {"\xC3\xA4.h", "__"},
       }) {
    EXPECT_EQ(cNameOf(path), name) << path;
    EXPECT_TRUE(isCName(cNameOf(path))) << path;
  }
  for (const std::string name : {"a", "_", "A_9", "sprites_565"}) EXPECT_TRUE(isCName(name));
  for (const std::string name : {"", "9a", "a-b", "a b", "a.b", "\xC3\xA4"}) {
    EXPECT_FALSE(isCName(name)) << name;
  }
}

// A header replaces only a header that this program wrote.
TEST(CHeaderTest, ReplacesOnlyItsOwnHeaders) {
  const OutputKind kind = cHeaderKind();
  EXPECT_EQ(kind.name, "a C header written by zendrel-view");
  for (const auto& [text, holds] : std::vector<std::pair<std::string, bool>>{
           {"/* Written by zendrel-view --c-header from a.s16; do not edit. */\n", true},
           {"/* Written by zendrel-view --c-header from ", true},
           {"/* Written by zendrel-view --c-header", false},
           {"#pragma once\n", false},
           {"/* sprites.s16 as C, made by zendrel_add_images; do not edit. */\n", false},
       }) {
    std::istringstream existing(text);
    EXPECT_EQ(kind.holds(existing), holds) << text;
  }
}

}  // namespace
}  // namespace zendrel
