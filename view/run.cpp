// zendrel-view's run: read the command line, inspect the file, print its
// table and draw its contact sheet.
#include "view/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

#include "base/file_name.h"
#include "base/version.h"
#include "base/wording.h"
#include "formats/image_format.h"
#include "io/console.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/progress.h"
#include "io/usage.h"
#include "png/png_writer.h"
#include "view/c_header.h"
#include "view/command_line.h"
#include "view/contact_sheet.h"
#include "view/file_report.h"
#include "view/palette_file.h"
#include "view/report_table.h"
#include "view/sheet_layout.h"
#include "view/split.h"
#include "view/viewer_files.h"

namespace zendrel {
namespace {

// Both synopses also reach every usageError through kSynopses, so each usage error prints them
// under its own line, followed by the hint to --help.
constexpr std::string_view kSynopsis =
    "usage: zendrel-view <file> [<out.png>] [--split <dir>] [--c-header <out.h> [--name NAME]] "
    "[--as 565|555] [--swap-bytes] [--scale N] [--kind spr|s16] [--labels]";
constexpr std::string_view kPaletteSynopsis =
    "       zendrel-view --palette <out.gpl|out.act|out.png>";

// The help: the synopsis, the options, the exit statuses, as
// docs/zendrel-view.1.md lists them.
constexpr std::string_view kHelp[] = {
    kSynopsis,
    kPaletteSynopsis,
    "Shows what a sprite file (.spr) or an image file (.s16) holds: a table of",
    "its images and, with <out.png>, a contact sheet of them all as a PNG picture.",
    "  --as 565|555     draw the pixels in this encoding: image files read as it",
    "                   instead of as their format flag says, sprite files through",
    "                   its palette (565 by default); compare both when the",
    "                   images display strange on your display",
    "  --swap-bytes     draw each value with its two bytes swapped: what a display",
    "                   that takes the high byte first shows of the file sent as",
    "                   it is (strange colours, but black and white stay right)",
    "  --scale N        draw every pixel N x N (1 to 64; default 1)",
    "  --labels         write each image's number above it on the sheet",
    "  --kind spr|s16   read the file as a sprite file or an image file, whatever",
    "                   its name",
    "  --split <dir>    write every image as a PNG picture into <dir>, and",
    "                   <dir>/images.txt, the list zendrel-pack reads back",
    "  --c-header <out.h>",
    "                   write an image file's bytes as a C header for firmware:",
    "                   an aligned array and its size, for zendrel/s16.h",
    "  --name NAME      the array's name (default: <out.h>'s name without .h)",
    "  --palette <out>  write the palette for drawing programs, alone: a GIMP",
    "                   palette (.gpl), a colour table (.act) or a swatch (.png)",
    "  --               end the options: later arguments are names, even -h",
    "  --help, -h       print this help",
    "  --version        print the version",
    "Exit status: 0 undamaged, 1 damaged or not shown, 2 wrong command line,",
    "128+n interrupted by signal n.",
    "See also: zendrel (image files of sprite files), zendrel-pack (sprite files",
    "of PNG pictures).",
    "e.g. zendrel-view pets.s16 pets.png --as 555 --scale 4",
};

constexpr std::string_view kSynopses[] = {kSynopsis, kPaletteSynopsis};

// The kind's noun in messages, e.g. "Could not open sprite file: ..." when the file is read as a
// sprite file.
std::string fileName(FileKind kind) {
  return kind == FileKind::Sprite ? "sprite file" : "image file";
}

// The encoding the sheet is drawn in: --as, else an image file's flag, else 565.
PixelFormat drawingFormat(const ViewOptions& options, const FileReport& report) {
  if (options.drawAs) return *options.drawAs;
  // An image file whose flag names no format, such as flag 9, is drawn as 565; a report with no
  // flag falls through to the last line.
  if (report.formatFlag) return formatOfFlag(*report.formatFlag).value_or(PixelFormat::Rgb565);
  return PixelFormat::Rgb565;
}

// Images with no pixels; split() counts pictures only for the other images, so its message
// subtracts these.
std::size_t emptyImages(const FileReport& report) {
  return static_cast<std::size_t>(
      std::count_if(report.images.begin(), report.images.end(),
                    [](const ImageReport& image) { return image.header.pixelCount() == 0; }));
}

std::string sizeOf(const SheetLayout& layout) {
  return std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
}

// Says why the work on the file shown failed; Failure. A failure that names
// no file came from reading the file shown.
ExitStatus failed(Status status, const ViewOptions& options, Console& console) {
  console.complain(status.about(options.file, fileName(options.kind), "read").line());
  return ExitStatus::Failure;
}

// Where the contact sheet goes, when one is asked for: the PNG file, or the
// rows of a page that shows it.
struct SheetTarget {
  // view() sets at most one of the two: shown when the caller gave rows, else file, and neither
  // when no sheet is named.
  OutputFile* file = nullptr;
  SheetRows* shown = nullptr;

  bool asked() const { return file != nullptr || shown != nullptr; }
};

// Draws the contact sheet into `sheet` and puts it in place.
Status writeSheet(const ViewOptions& options, TableReader& reader, const FileReport& report,
                  const SheetTarget& sheet, Console& console) {
  const SheetLayout layout = layOutSheet(report.images, options.scale, options.labels);
  const DisplayReading drawAs = {drawingFormat(options, report), options.swapBytes};
  // The size is checked before any drawing starts, e.g. one image 512 wide at scale 64 lays out as
  // 32780 × 76 and is refused, while at scale 63 it fits.
  if (!layout.fitsLimit()) {
    const std::string limit = std::to_string(kSheetLimit);
    return Status::tooLarge(sizeOf(layout) + ", more than " + limit + " x " + limit)
        .about(options.sheet, "contact sheet", "write");
  }
  // Progress is counted in sheet rows, up to layout.height.
  Progress progress(console.progressStream(), "drawing " + options.sheet, layout.height);
  Status status;
  // Rows for a page go to the caller's SheetRows; nothing is committed, since no file was created.
  if (sheet.shown != nullptr) {
    status =
        drawContactSheet(reader, report, layout, drawAs, options.scale, *sheet.shown, &progress);
  } else {
    status =
        drawContactSheet(reader, report, layout, drawAs, options.scale, *sheet.file, &progress);
    // The sheet is the last file this run writes only when neither a C header nor a split follows
    // it in show().
    const bool last = options.split.empty() && options.cHeader.empty();
    if (status.isOk())
      status = sheet.file->commit(last ? OutputFile::Last::Yes : OutputFile::Last::No);
  }
  if (status.isOk()) {
    console.say("Contact sheet written: " + options.sheet + " (" + sizeOf(layout) + ", drawn as " +
                drawAs.name() + ")");
  }
  return status;
}

// Writes the image file `file` as a C header, once it is known to be sound.
Status writeHeader(const ViewOptions& options, std::istream& file, const FileReport& report,
                   FileSystem& fileSystem, Console& console) {
  if (!report.isSound()) {
    return Status::damaged("it will not be written as C (the table shows what is wrong)");
  }
  OutputFile header(fileSystem);
  Status status = header.create(options.cHeader, refusingInputs(cHeaderKind()), "C header");
  // The name after the last slash; with no slash, find_last_of gives npos and npos + 1 wraps to 0,
  // so "in.s16" is kept whole, and "dir/in.s16" gives "in.s16".
  const std::string shownName = options.file.substr(options.file.find_last_of('/') + 1);
  if (status.isOk()) {
    status = writeCHeader(file, report.fileSize, shownName, options.cName, header);
  }
  if (status.isOk()) {
    // The header is the last file unless a split follows it, which show() runs after the header.
    status = header.commit(options.split.empty() ? OutputFile::Last::Yes : OutputFile::Last::No);
  }
  if (status.isOk()) {
    console.say("C header written: " + options.cHeader + " (" + options.cName + ", " +
                byteCount(report.fileSize) + ")");
  }
  return status;
}

// Prints the table whole, and says so when standard output took less.
bool printTable(const FileReport& report, const std::string& path, Console& console) {
  // The table is built in memory and written in one go, so the stream's state after the flush
  // tells whether the whole table went out.
  std::ostringstream table;
  printReportTable(report, path, table);
  // errno is cleared so that only a failure of this write is reported; a stream that fails without
  // setting errno is reported as EIO.
  errno = 0;
  std::ostream& out = console.lines();
  out << table.str() << std::flush;
  if (out) return true;
  console.complain(std::string("Could not write to standard output: ") +
                   std::strerror(errno != 0 ? errno : EIO));
  return false;
}

// Splits the file into pictures and their list.
Status split(const ViewOptions& options, TableReader& reader, const FileReport& report,
             FileSystem& fileSystem, Console& console) {
  if (!report.isSound()) {
    return Status::damaged("it will not be split (the table shows what is wrong)");
  }
  // Progress counts the units splitRows gives for this report.
  Progress progress(console.progressStream(), "writing " + options.split, splitRows(report));
  Status status = splitFile(reader, report, drawingFormat(options, report), options.split,
                            fileSystem, &progress);
  if (status.isOk()) {
    console.say("Images written: " + options.split + "/images.txt and " +
                counted(report.images.size() - emptyImages(report), "picture", "pictures"));
  }
  return status;
}

// Prints the table of `file`, which `reader` reads, and, when asked, draws
// its sheet, writes it as C and splits it; `inspected` is how reading its
// table went.
ExitStatus show(const ViewOptions& options, const Status& inspected, std::istream& file,
                TableReader& reader, const FileReport& report, const SheetTarget& sheet,
                FileSystem& fileSystem, Console& console) {
  // When the table itself could not be read, no table is printed, only the failure.
  if (!inspected.isOk()) return failed(inspected, options, console);
  if (!printTable(report, options.file, console)) return ExitStatus::Failure;
  Status status;
  // Each later step runs only while every step before it succeeded, in the order sheet, header,
  // split; a damaged file still gets its table and sheet, but the header and the split refuse it.
  if (sheet.asked()) status = writeSheet(options, reader, report, sheet, console);
  if (status.isOk() && !options.cHeader.empty()) {
    status = writeHeader(options, file, report, fileSystem, console);
  }
  if (status.isOk() && !options.split.empty()) {
    status = split(options, reader, report, fileSystem, console);
  }
  if (!status.isOk()) return failed(status, options, console);
  // With every asked file written, the exit status still follows the file itself: a damaged file
  // ends in Failure with nothing on the error stream.
  return report.isSound() ? ExitStatus::Success : ExitStatus::Failure;
}

// Writes the palette file alone.
ExitStatus writePalette(const std::string& path, FileSystem& fileSystem, Console& console) {
  // The optional is dereferenced unchecked, so the path must end in .gpl, .act or .png, in any
  // case, when this runs.
  const PaletteFileKind kind = *paletteFileKindOf(path);
  OutputFile file(fileSystem);
  // paletteOutputKind(kind) decides which existing file create() may replace under this name.
  Status status = file.create(path, paletteOutputKind(kind), "palette file");
  if (status.isOk()) status = writePaletteFile(kind, file);
  if (status.isOk()) status = file.commit();
  if (!status.isOk()) {
    console.complain(status.about(path, "palette file", "write").line());
    return ExitStatus::Failure;
  }
  console.say("Palette written: " + path + " (256 colours)");
  return ExitStatus::Success;
}

// A usage error's line when the contact sheet's name cannot be taken: one
// file for both, or a name that does not end in .png (a pipe or a device may
// have any name); nothing otherwise.
std::optional<std::string> sheetNameError(const ViewOptions& options, FileSystem& fileSystem) {
  if (options.sheet.empty()) return std::nullopt;
  // Checked before the file is even opened, so naming the shown file as its own sheet is a usage
  // error with exit status 2.
  if (sameFile(options.file, options.sheet, fileSystem)) {
    return "Contact sheet would replace the file it shows: " + options.sheet;
  }
  const std::optional<std::string> named = namedTarget(options.sheet, fileSystem);
  // When namedTarget gives no name, as for a pipe or a device, any name passes; otherwise the name
  // it gives must end in .png, in any case, so OUT.PNG passes.
  if (!named || endsWithIgnoringCase(*named, ".png")) return std::nullopt;
  return "Not a PNG name for the contact sheet: " + options.sheet +
         " (the sheet is always a PNG picture; name it .png)";
}

ExitStatus view(const ViewOptions& options, FileSystem& fileSystem, Console& console,
                SheetRows* shownSheet) {
  // The sheet's name is checked, then the file is opened, then the sheet is created, all before
  // the file is inspected, so a sheet that cannot be created fails with no table printed.
  if (const std::optional<std::string> error = sheetNameError(options, fileSystem)) {
    return usageError(console, *error, kSynopses, "zendrel-view");
  }
  std::ifstream file;
  if (Status opened = openRegularFile(options.file, file, fileSystem); !opened.isOk()) {
    return failed(opened.about(options.file, fileName(options.kind), "open"), options, console);
  }
  const bool drawing = !options.sheet.empty();
  OutputFile sheetFile(fileSystem);
  SheetTarget sheet;
  // Given rows, the sheet is drawn into them and no file is created, though the command line names
  // one.
  if (drawing && shownSheet != nullptr) {
    sheet.shown = shownSheet;
  } else if (drawing) {
    if (Status created = sheetFile.create(options.sheet, viewerPictureKind(), "contact sheet");
        !created.isOk()) {
      return failed(created, options, console);
    }
    sheet.file = &sheetFile;
  }
  std::unique_ptr<TableReader> reader;
  FileReport report;
  const Status inspected = inspectFile(file, options.kind, reader, report);
  // This check needs the report, since splitWrites is given it, so it must come after inspecting;
  // it still precedes any output and exits as a usage error.
  if (drawing && !options.split.empty() &&
      splitWrites(options.split, report, options.sheet, fileSystem)) {
    return usageError(console,
                      "Contact sheet would be replaced by a file of the split: " + options.sheet,
                      kSynopses, "zendrel-view");
  }
  return show(options, inspected, file, *reader, report, sheet, fileSystem, console);
}

}  // namespace

ExitStatus runView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& fileSystem, bool errIsTerminal, SheetRows* shownSheet) {
  Console console(out, err, errIsTerminal);
  ViewOptions options;
  std::string error;
  if (!parseViewCommandLine(args, options, error)) {
    return usageError(console, error, kSynopses, "zendrel-view");
  }
  // Help comes before version, and either ends the run before any file is touched, so "--version
  // whatever.spr" prints only the version line.
  if (options.help) {
    for (std::string_view line : kHelp) console.say(line);
    return ExitStatus::Success;
  }
  if (options.version) {
    console.say(versionLine("ZENDREL-VIEW"));
    return ExitStatus::Success;
  }
  // Every file this run may write is passed to keepOutputFor before any work starts.
  for (const std::string& written : {options.sheet, options.palette, options.cHeader}) {
    if (!written.empty()) console.keepOutputFor(written, fileSystem);
  }
  // --palette writes the palette alone; the file to show and every other option go unused.
  if (!options.palette.empty()) return writePalette(options.palette, fileSystem, console);
  return view(options, fileSystem, console, shownSheet);
}

}  // namespace zendrel
