// Reading bytes from a file stream and describing missing ones.
#include "formats/file_bytes.h"

namespace zendrel {

std::int64_t streamSize(std::istream& in) {
  in.seekg(0, std::ios::end);
  // tellg at the end is the size; seeking back to 0 leaves the stream ready to be read from its
  // start.
  const std::streamoff size = in.tellg();
  in.seekg(0);
  return size;
}

bool readExactly(std::istream& in, std::uint8_t* into, std::uint64_t count) {
  in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  // gcount counts only this call's bytes, so a read cut short by the end of the file gives false.
  return static_cast<std::uint64_t>(in.gcount()) == count;
}

std::string byteCount(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string needsBytes(const std::string& what, std::uint64_t first, std::uint64_t count,
                       std::uint64_t fileSize) {
  return what + " needs bytes " + std::to_string(first) + " to " +
         std::to_string(first + count - 1) + ", but the file is " + byteCount(fileSize) + " long";
}

}  // namespace zendrel
