// Opening input files and comparing file names.
#include "io/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zendrel {

Status openRegularFile(const std::string& path, std::ifstream& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return Status::ioError(error ? error.message() : "it is not a regular file");
  }
  file.open(path, std::ios::binary);
  if (!file.is_open()) return Status::ioError(std::strerror(errno));
  return Status::ok();
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace zendrel
