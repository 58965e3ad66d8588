// An image file as a C header, for firmware built without CMake: its bytes
// as an aligned constant array and its size, ready to include beside
// zendrel/s16.h.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "base/status.h"
#include "io/byte_sink.h"
#include "io/output_file.h"

namespace zendrel {

// The first line of every C header this program writes, up to the file's
// name; what a header may replace is an empty file or one that begins so.
inline constexpr std::string_view kCHeaderMark = "/* Written by zendrel-view --c-header from ";

OutputKind cHeaderKind();

// Whether `name` can name a C array: letters, digits and _, not first a digit.
bool isCName(std::string_view name);

// The array's name for a header at `path` when none is given: the file's
// name without its folder and last extension, each character that cannot
// stand in a C name made _, and _ before a leading digit ("sprites" for
// "out/sprites.h").
std::string cNameOf(const std::string& path);

// Writes the header of the `size` bytes that `file` holds from its start to
// `out`: `static const uint8_t <name>[size]`, aligned to 4 bytes, and
// `static const size_t <name>_size`, under an include guard, with
// `fileName` in its first line. Leaves `file` where it stood. IoError when
// it yields fewer bytes (the file changed while it was read); the first
// failure of `out`.
Status writeCHeader(std::istream& file, std::uint64_t size, std::string_view fileName,
                    const std::string& name, ByteSink& out);

}  // namespace zendrel
