// zendrel-view's run: read the command line, inspect the file, print its
// table and draw its contact sheet.
#include "view/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

#include "formats/image_format.h"
#include "io/console.h"
#include "io/counted.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/progress.h"
#include "io/version.h"
#include "view/command_line.h"
#include "view/contact_sheet.h"
#include "view/file_name.h"
#include "view/file_report.h"
#include "view/palette_file.h"
#include "view/png_writer.h"
#include "view/report_table.h"
#include "view/sheet_layout.h"
#include "view/split.h"

namespace zendrel {
namespace {

constexpr std::string_view kSynopsis =
    "usage: zendrel-view <file> [<out.png>] [--split <dir>] [--as 565|555] [--scale N] "
    "[--kind spr|s16] [--labels]";
constexpr std::string_view kPaletteSynopsis =
    "       zendrel-view --palette <out.gpl|out.act|out.png>";

constexpr std::string_view kHelp[] = {
    kSynopsis,
    kPaletteSynopsis,
    "Shows what a sprite file (.spr) or an image file (.s16) holds: a table of",
    "its images and, with <out.png>, a contact sheet of them all as a PNG picture.",
    "  --as 565|555    draw the pixels in this encoding: image files read as it",
    "                  instead of as their format flag says, sprite files through",
    "                  its palette (565 by default); compare both when the images",
    "                  display strange on your display",
    "  --scale N       draw every pixel N x N (1 to 64; default 1)",
    "  --labels        write each image's number above it on the sheet",
    "  --kind spr|s16  read the file as a sprite file or an image file, whatever",
    "                  its name",
    "  --split <dir>   write every image as a PNG picture into <dir>, and",
    "                  <dir>/images.txt, the list zendrel-pack reads back",
    "  --palette <out> write the palette for drawing programs, alone: a GIMP",
    "                  palette (.gpl), a colour table (.act) or a swatch (.png)",
    "  --version       print the version",
    "Exit status: 0 sound, 1 damaged or not shown, 2 wrong command line.",
    "See also: zendrel (image files of sprite files), zendrel-pack (sprite files",
    "of PNG pictures).",
    "e.g. zendrel-view pets.s16 pets.png --as 555 --scale 4",
};

std::string kindName(FileKind kind) { return kind == FileKind::Sprite ? "sprite" : "image"; }

const char* formatName(PixelFormat format) { return format == PixelFormat::Rgb565 ? "565" : "555"; }

// The encoding the sheet is drawn in: --as, else an image file's flag, else 565.
PixelFormat drawingFormat(const ViewOptions& options, const FileReport& report) {
  if (options.drawAs) return *options.drawAs;
  if (report.formatFlag) return formatOfFlag(*report.formatFlag).value_or(PixelFormat::Rgb565);
  return PixelFormat::Rgb565;
}

std::size_t emptyImages(const FileReport& report) {
  return static_cast<std::size_t>(
      std::count_if(report.images.begin(), report.images.end(),
                    [](const ImageReport& image) { return image.header.pixelCount() == 0; }));
}

std::string sizeOf(const SheetLayout& layout) {
  return std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
}

// Says that the file shown could not be read, and why.
void complainUnread(const ViewOptions& options, const Status& status, Console& console) {
  console.complain("Could not read " + kindName(options.kind) + " file: " + options.file + ": " +
                   status.detail());
}

// Says how drawing the sheet ended, in its one line; true when it was written.
bool endSheet(const Status& status, const ViewOptions& options, const SheetLayout& layout,
              PixelFormat format, Console& console) {
  switch (status.code()) {
    case Status::Code::Ok:
      console.say("Contact sheet written: " + options.sheet + " (" + sizeOf(layout) +
                  ", drawn as " + formatName(format) + ")");
      return true;
    case Status::Code::Damaged:
      complainUnread(options, status, console);
      return false;
    case Status::Code::TooLarge:
      console.complain("Contact sheet too large: " + options.sheet + ": " + status.detail());
      return false;
    case Status::Code::NoMemory:
    case Status::Code::IoError:
    case Status::Code::WrongKind:
      console.complain("Could not write contact sheet: " + options.sheet + ": " + status.detail());
      return false;
  }
  return false;
}

// Draws the contact sheet into `sheet` and puts it in place; false, after
// saying why, when it was not written.
bool writeSheet(const ViewOptions& options, TableReader& reader, const FileReport& report,
                OutputFile& sheet, Console& console) {
  const SheetLayout layout = layOutSheet(report.images, options.scale, options.labels);
  const PixelFormat format = drawingFormat(options, report);
  Status status;
  if (!layout.fitsLimit()) {
    const std::string limit = std::to_string(kSheetLimit);
    status = Status::tooLarge(sizeOf(layout) + ", more than " + limit + " x " + limit);
  } else {
    Progress progress(console.progressStream(), "drawing " + options.sheet, layout.height);
    status = drawContactSheet(reader, report, layout, format, options.scale, sheet, &progress);
  }
  if (status.isOk()) {
    status = sheet.commit(options.split.empty() ? OutputFile::Last::Yes : OutputFile::Last::No);
  }
  return endSheet(status, options, layout, format, console);
}

int usageError(const std::string& error, Console& console) {
  console.complain(error);
  console.complain(kSynopsis);
  console.complain(kPaletteSynopsis);
  console.complain("Try 'zendrel-view --help' for more.");
  return kViewUsage;
}

// Prints the table whole, and says so when standard output took less.
bool printTable(const FileReport& report, const std::string& path, std::ostream& out,
                Console& console) {
  std::ostringstream table;
  printReportTable(report, path, table);
  errno = 0;
  out << table.view() << std::flush;
  if (out) return true;
  console.complain(std::string("Could not write to standard output: ") +
                   std::strerror(errno != 0 ? errno : EIO));
  return false;
}

// Splits the file into pictures and their list; false, after saying why,
// when it could not be done whole.
bool split(const ViewOptions& options, TableReader& reader, const FileReport& report,
           Console& console) {
  if (!report.isSound()) {
    console.complain("Will not split a damaged file: " + options.file +
                     " (the table shows what is wrong)");
    return false;
  }
  std::string failed;
  Progress progress(console.progressStream(), "writing " + options.split, report.images.size());
  const Status status =
      splitFile(reader, report, drawingFormat(options, report), options.split, failed, &progress);
  switch (status.code()) {
    case Status::Code::Ok:
      console.say("Images written: " + options.split + "/images.txt and " +
                  counted(report.images.size() - emptyImages(report), "picture", "pictures"));
      return true;
    case Status::Code::Damaged:
      complainUnread(options, status, console);
      return false;
    case Status::Code::WrongKind:
      console.complain("Will not replace " + failed + ": " + status.detail() +
                       " (remove it first)");
      return false;
    case Status::Code::TooLarge:
    case Status::Code::NoMemory:
    case Status::Code::IoError:
      console.complain("Could not write " + failed + ": " + status.detail());
      return false;
  }
  return false;
}

// Prints the table of the file `reader` reads and, when asked, draws its
// sheet; `inspected` is how reading its table went.
int show(const ViewOptions& options, const Status& inspected, TableReader& reader,
         const FileReport& report, OutputFile* sheet, std::ostream& out, Console& console) {
  if (!inspected.isOk()) {
    complainUnread(options, inspected, console);
    return kViewDamaged;
  }
  if (!printTable(report, options.file, out, console)) return kViewDamaged;
  bool written = sheet == nullptr || writeSheet(options, reader, report, *sheet, console);
  if (written && !options.split.empty()) written = split(options, reader, report, console);
  return report.isSound() && written ? kViewSound : kViewDamaged;
}

// Writes the palette file alone.
int writePalette(const std::string& path, Console& console) {
  const PaletteFileKind kind = *paletteFileKindOf(path);
  OutputFile file;
  if (!createOrSayWhy(file, path, paletteOutputKind(kind), "palette file", console)) {
    return kViewDamaged;
  }
  Status status = writePaletteFile(kind, file);
  if (status.isOk()) status = file.commit();
  if (!status.isOk()) {
    console.complain("Could not write palette file: " + path + ": " + status.detail());
    return kViewDamaged;
  }
  console.say("Palette written: " + path + " (256 colours)");
  return kViewSound;
}

// A usage error's line when the contact sheet's name cannot be taken: one
// file for both, or a name that does not end in .png (a pipe or a device may
// have any name); nothing otherwise.
std::optional<std::string> sheetNameError(const ViewOptions& options) {
  if (options.sheet.empty()) return std::nullopt;
  if (sameFile(options.file, options.sheet)) {
    return "Contact sheet would replace the file it shows: " + options.sheet;
  }
  const std::optional<std::string> named = namedTarget(options.sheet);
  if (!named || endsWithIgnoringCase(*named, ".png")) return std::nullopt;
  return "Not a PNG name for the contact sheet: " + options.sheet +
         " (the sheet is always a PNG picture; name it .png)";
}

int view(const ViewOptions& options, std::ostream& out, Console& console) {
  if (const std::optional<std::string> error = sheetNameError(options)) {
    return usageError(*error, console);
  }
  std::ifstream file;
  if (!openRegularFile(options.file, file).isOk()) {
    console.complain("Could not open " + kindName(options.kind) + " file: " + options.file);
    return kViewDamaged;
  }
  const bool drawing = !options.sheet.empty();
  OutputFile sheet;
  if (drawing &&
      !createOrSayWhy(sheet, options.sheet, pngPictureKind(), "contact sheet", console)) {
    return kViewDamaged;
  }
  std::unique_ptr<TableReader> reader;
  FileReport report;
  const Status inspected = inspectFile(file, options.kind, reader, report);
  return show(options, inspected, *reader, report, drawing ? &sheet : nullptr, out, console);
}

}  // namespace

int runView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
  Console console(out, err, errIsTerminal);
  ViewOptions options;
  std::string error;
  if (!parseViewCommandLine(args, options, error)) return usageError(error, console);
  if (options.help) {
    for (std::string_view line : kHelp) console.say(line);
    return kViewSound;
  }
  if (options.version) {
    console.say(versionLine("ZENDREL-VIEW"));
    return kViewSound;
  }
  if (!options.palette.empty()) return writePalette(options.palette, console);
  return view(options, out, console);
}

}  // namespace zendrel
