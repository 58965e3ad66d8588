// One start of zendrel-view: the command line, the table of a sprite file or
// an image file, its contact sheet, every message and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "io/file_system.h"
#include "view/sheet_rows.h"

namespace zendrel {

// Runs zendrel-view with `args`, the arguments after the program's name,
// writing the table to `out` and error lines to `err` (progress there too
// when `errIsTerminal`) and its files through `fileSystem`. Success when the
// file is sound and every file asked for was written; Failure when the file
// is damaged or could not be read, or a file was not written; Usage for a
// wrong command line. Each file appears only when it was written whole.
// Given `shownSheet`, the contact sheet the command line names is drawn into
// it instead of written as a PNG file (for a page that shows it); all else,
// the messages too, is as without.
ExitStatus runView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& fileSystem = FileSystem::machine(), bool errIsTerminal = false,
                   SheetRows* shownSheet = nullptr);

}  // namespace zendrel
