// Writing console lines in order across both streams.
#include "io/console.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zendrel {

void Console::say(std::string_view line) { lines() << line << '\n' << std::flush; }

void Console::complain(std::string_view line) {
  out_.flush();
  err_ << line << '\n' << std::flush;
}

// Device and inode must both match. Character devices are left out, since a terminal or /dev/null
// would otherwise match itself. If either stat fails, nothing changes, and once clean_ is set it
// stays set.
void Console::keepOutputFor(const std::string& path, FileSystem& fileSystem) {
  struct stat output {};
  struct stat file {};
  if (fileSystem.fstat(STDOUT_FILENO, &output) == 0 && fileSystem.stat(path.c_str(), &file) == 0 &&
      !S_ISCHR(file.st_mode) && output.st_dev == file.st_dev && output.st_ino == file.st_ino) {
    clean_ = true;
  }
}

}  // namespace zendrel
