// Writing an image file as a C header.
#include "view/c_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "base/wording.h"

namespace zendrel {
namespace {

constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;  // a multiple of kBytesPerLine

bool isCNameStart(unsigned char c) { return std::isalpha(c) != 0 || c == '_'; }
bool isCNamePart(unsigned char c) { return std::isalnum(c) != 0 || c == '_'; }

// `name` in capitals, for macros.
std::string upper(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

// Everything before the array's bytes.
std::string opening(std::string_view fileName, const std::string& name, std::uint64_t size) {
  std::string shown(fileName);
  std::replace_if(
      shown.begin(), shown.end(), [](unsigned char c) { return std::iscntrl(c) != 0; }, '?');
  const std::string guard = "ZENDREL_IMAGE_FILE_" + upper(name);
  const std::string aligned = guard + "_ALIGNED";
  return std::string(kCHeaderMark) + shown + "; do not edit. */\n" +
         "/* The image file's bytes, aligned for zendrel/s16.h: zs16_open(&file, " + name + ", " +
         name +
         "_size). They are static:\n * include this header in the one file that reads "
         "them. */\n" +
         "#ifndef " + guard + "_H\n#define " + guard + "_H\n\n" +
         "#include <stddef.h>\n#include <stdint.h>\n\n" +
         "#if defined(__cplusplus) && __cplusplus >= 201103L\n#define " + aligned +
         " alignas(4)\n#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L\n#define " +
         aligned + " _Alignas(4)\n#elif defined(__GNUC__)\n#define " + aligned +
         " __attribute__((aligned(4)))\n#else\n#define " + aligned + "\n#endif\n\n" + aligned +
         " static const uint8_t " + name + "[" + std::to_string(size) + "] = {";
}

// Everything after them.
std::string closing(const std::string& name, std::uint64_t size) {
  const std::string guard = "ZENDREL_IMAGE_FILE_" + upper(name);
  return "\n};\nstatic const size_t " + name + "_size = " + std::to_string(size) + ";\n\n#undef " +
         guard + "_ALIGNED\n\n#endif\n";
}

// `count` bytes as C, 16 to a line; `first` is the number of the first.
std::string asC(const std::uint8_t* bytes, std::size_t count, std::uint64_t first) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 6 + count / kBytesPerLine * 5);
  for (std::size_t i = 0; i < count; ++i) {
    text += (first + i) % kBytesPerLine == 0 ? "\n    " : " ";
    text += "0x";
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    text += ',';
  }
  return text;
}

// Writes the `size` bytes from the start of `file` to `out` as C.
Status writeBytes(std::istream& file, std::uint64_t size, ByteSink& out) {
  file.seekg(0);
  std::vector<std::uint8_t> block(kBlockBytes);
  Status status;
  for (std::uint64_t done = 0; status.isOk() && done < size;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, size - done));
    file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(count));
    const auto got = static_cast<std::uint64_t>(file.gcount());
    if (got != count) {
      return Status::ioError("only " + byteCount(done + got) + " of its " + std::to_string(size) +
                             " could be read; the file changed while it was read");
    }
    const std::string text = asC(block.data(), count, done);
    status = out.write(text.data(), text.size());
    done += count;
  }
  return status;
}

}  // namespace

OutputKind cHeaderKind() {
  return {"a C header written by zendrel-view", [](std::istream& existing) {
            std::string first(kCHeaderMark.size(), '\0');
            existing.read(first.data(), static_cast<std::streamsize>(first.size()));
            return existing.gcount() == static_cast<std::streamsize>(first.size()) &&
                   first == kCHeaderMark;
          }};
}

bool isCName(std::string_view name) {
  return !name.empty() && isCNameStart(static_cast<unsigned char>(name.front())) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return isCNamePart(static_cast<unsigned char>(c)); });
}

std::string cNameOf(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !isCNamePart(c); }, '_');
  // Not name.insert(0, "_"): g++ 12 at -O3 wrongly warns that it may overlap.
  if (name.empty() || !isCNameStart(static_cast<unsigned char>(name.front()))) name = "_" + name;
  return name;
}

Status writeCHeader(std::istream& file, std::uint64_t size, std::string_view fileName,
                    const std::string& name, ByteSink& out) {
  file.clear();
  const std::istream::pos_type before = file.tellg();
  std::string text = opening(fileName, name, size);
  Status status = out.write(text.data(), text.size());
  if (status.isOk()) status = writeBytes(file, size, out);
  if (status.isOk()) {
    text = closing(name, size);
    status = out.write(text.data(), text.size());
  }
  file.clear();
  file.seekg(before);
  return status;
}

}  // namespace zendrel
