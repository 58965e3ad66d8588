// Opening input files and comparing file names.
#include "io/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "io/allocation.h"
#include "io/counted.h"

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

Status fileSizeWithin(std::ifstream& file, std::uint64_t limit, std::uint64_t& size) {
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  file.seekg(0);
  if (end < 0) return Status::ioError("its size cannot be told");
  size = static_cast<std::uint64_t>(end);
  if (size <= limit) return Status::ok();
  return Status::tooLarge("it is " + byteCount(size) + " long, more than the " +
                          std::to_string(limit) + " allowed");
}

Status readWholeFile(const std::string& path, std::uint64_t limit,
                     std::vector<std::uint8_t>& bytes) {
  std::ifstream file;
  Status status = openRegularFile(path, file);
  if (!status.isOk()) return status;
  std::uint64_t size = 0;
  status = fileSizeWithin(file, limit, size);
  if (!status.isOk()) return status;
  std::vector<std::uint8_t> read;
  status = reserveRoom(read, size, [&] { return "its " + byteCount(size); });
  if (!status.isOk()) return status;
  read.resize(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(size));
  if (file.gcount() != static_cast<std::streamsize>(size)) {
    return Status::ioError("it could not be read whole");
  }
  bytes = std::move(read);
  return Status::ok();
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace zendrel
