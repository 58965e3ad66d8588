// Opening a file to read and check, and telling two names of one file apart.
#pragma once

#include <fstream>
#include <string>

#include "io/status.h"

namespace zendrel {

// Opens `path` for binary reading into `file`. IoError, with nothing opened,
// unless it names a regular file that can be read: a file is checked
// against its size, which only a regular file has.
Status openRegularFile(const std::string& path, std::ifstream& file);

// True when both paths name one existing file, through any links.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace zendrel
