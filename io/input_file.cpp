// Opening input files and comparing file names.
#include "io/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/allocation.h"
#include "base/wording.h"

namespace zendrel {

// stat follows links, so a link to a regular file passes. A directory, FIFO or device is refused
// before anything is opened.
Status openRegularFile(const std::string& path, std::ifstream& file, FileSystem& fileSystem) {
  struct stat info {};
  if (fileSystem.stat(path.c_str(), &info) != 0) return Status::ioError(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Status::ioError("it is not a regular file");
  file.open(path, std::ios::binary);
  if (!file.is_open()) return Status::ioError(std::strerror(errno));
  return Status::ok();
}

// Measures by seeking to the end and back; tellg gives -1 on a stream that cannot seek. With limit
// 100 and a 150-byte file, size becomes 150 and the result is TooLarge, "it is 150 bytes long,
// more than the 100 allowed".
Status streamSizeWithin(std::istream& in, std::uint64_t limit, std::uint64_t& size) {
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0);
  if (end < 0) return Status::ioError("its size cannot be told");
  size = static_cast<std::uint64_t>(end);
  if (size <= limit) return Status::ok();
  return Status::tooLarge("it is " + byteCount(size) + " long, more than the " +
                          std::to_string(limit) + " allowed");
}

Status readWholeFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                     FileSystem& fileSystem) {
  std::ifstream file;
  Status status = openRegularFile(path, file, fileSystem);
  if (!status.isOk()) return status;
  std::uint64_t size = 0;
  status = streamSizeWithin(file, limit, size);
  if (!status.isOk()) return status;
  // Reading into a local vector leaves `bytes` untouched on every failure, so it changes only on
  // success.
  std::vector<std::uint8_t> read;
  status = reserveRoom(read, size, [&] { return "its " + byteCount(size); });
  if (!status.isOk()) return status;
  read.resize(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(size));
  // gcount falls short when the file got shorter after its size was told.
  if (file.gcount() != static_cast<std::streamsize>(size)) {
    return Status::ioError("it could not be read whole");
  }
  bytes = std::move(read);
  return Status::ok();
}

std::optional<FileId> fileIdOf(const std::string& path, FileSystem& fileSystem) {
  struct stat info {};
  if (fileSystem.stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

bool sameFile(const std::string& a, const std::string& b, FileSystem& fileSystem) {
  const std::optional<FileId> first = fileIdOf(a, fileSystem);
  // Checking `first` keeps two missing paths from comparing equal as two empty optionals.
  return first && first == fileIdOf(b, fileSystem);
}

}  // namespace zendrel
