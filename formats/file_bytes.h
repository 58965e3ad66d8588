// Reading bytes from a file stream and saying which bytes a file lacks: the
// ground both file readers stand on.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace zendrel {

// The stream's size in bytes, with the read position left at 0; -1 when the
// stream cannot seek.
std::int64_t streamSize(std::istream& in);

// Reads `count` bytes at the current position into `into`; false when fewer
// arrive (those that did arrive stay where they were stored).
bool readExactly(std::istream& in, std::uint8_t* into, std::uint64_t count);

// "1 byte", "2 bytes".
std::string byteCount(std::uint64_t n);

// "<what> needs bytes A to B, but the file is S bytes long", for the `count`
// (at least 1) bytes from `first`.
std::string needsBytes(const std::string& what, std::uint64_t first, std::uint64_t count,
                       std::uint64_t fileSize);

}  // namespace zendrel
