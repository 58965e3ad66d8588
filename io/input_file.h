// Opening a file to read and check, and telling two names of one file apart.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "io/file_system.h"

namespace zendrel {

// Opens `path` for binary reading into `file`. IoError, with nothing opened,
// unless it names a regular file that can be read: a file is checked
// against its size, which only a regular file has.
Status openRegularFile(const std::string& path, std::ifstream& file,
                       FileSystem& fileSystem = FileSystem::machine());

// The size of the file or bytes `in` reads, into `size`, `in` left at their
// start. IoError ("its size cannot be told") when it cannot be told; TooLarge
// when it is more than `limit` bytes.
Status streamSizeWithin(std::istream& in, std::uint64_t limit, std::uint64_t& size);

// Reads the whole regular file `path` into `bytes`. IoError when it cannot
// be opened or read whole; TooLarge when it is longer than `limit` bytes;
// NoMemory when its bytes do not fit in memory.
Status readWholeFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                     FileSystem& fileSystem = FileSystem::machine());

// Which file a path names, through any links: its device and inode.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file `path` names, or nothing when none can be found there.
std::optional<FileId> fileIdOf(const std::string& path,
                               FileSystem& fileSystem = FileSystem::machine());

// True when both paths name one existing file, through any links.
bool sameFile(const std::string& a, const std::string& b,
              FileSystem& fileSystem = FileSystem::machine());

}  // namespace zendrel
