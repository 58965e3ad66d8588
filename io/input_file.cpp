// Opening input files and comparing file names.
#include "io/input_file.h"

#include <filesystem>

namespace zendrel {

bool openRegularFile(const std::string& path, std::ifstream& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  file.open(path, std::ios::binary);
  return file.is_open();
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace zendrel
