// The table zendrel-view prints: what a file is and holds, and one row per
// image with its place, size and status.
#pragma once

#include <ostream>
#include <string>

#include "view/file_report.h"

namespace zendrel {

// Writes the table of `report` for the file `path` to `out`: lines naming
// the file, its kind, its size, for an image file its format, the image
// count, the file's status ("ok", or one "damaged: ..." line per problem and
// one for the damaged images), then, when the count could be read, a row per
// image: index, offset, width, height, pixels and status, in columns as wide
// as their widest entry. Does not flush.
void printReportTable(const FileReport& report, const std::string& path, std::ostream& out);

}  // namespace zendrel
