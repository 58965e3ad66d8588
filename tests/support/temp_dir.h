// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace zendrel::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zendrel-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // The names of the directory's entries.
  std::set<std::string> entries() const;

 private:
  std::string path_;
};

// The names of the entries of directory `path`.
inline std::set<std::string> entriesOf(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline std::set<std::string> TempDir::entries() const { return entriesOf(path_); }

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sparse file of `size` bytes that holds `table` at its start and `content`
// at `offset`; the rest reads as zeros and takes no room on disk. False when
// it could not be written.
inline bool writeSparseFile(const std::string& path, const std::string& table, std::uint64_t size,
                            std::uint64_t offset, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written =
      ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
      ::pwrite(fd, table.data(), table.size(), 0) == static_cast<ssize_t>(table.size()) &&
      ::pwrite(fd, content.data(), content.size(), static_cast<off_t>(offset)) ==
          static_cast<ssize_t>(content.size());
  return ::close(fd) == 0 && written;
}

}  // namespace zendrel::testing
