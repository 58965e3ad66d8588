// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace zendrel::testing {

// Each instance owns one directory, and copying is deleted so that only one destructor ever
// removes it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zendrel-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern ends up holding the created name; on
    // failure path_ stays empty.
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~TempDir() {
    std::error_code ignored;
    // Owner permissions are restored on the top directory in case a test removed them, so
    // remove_all can delete its entries; errors go into the error_code so the destructor never
    // throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The name is joined with a plain "/", with no normalisation.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // The names of the directory's entries.
  std::set<std::string> entries() const;

 private:
  std::string path_;
};

// The names of the entries of directory `path`.
inline std::set<std::string> entriesOf(const std::string& path) {
  std::set<std::string> names;
  // directory_iterator skips "." and "..", and it throws if the path cannot be opened.
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline std::set<std::string> TempDir::entries() const { return entriesOf(path_); }

inline void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement, and write errors are
  // not reported.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read in binary mode; a missing file yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zendrel::testing
