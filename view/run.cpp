// zendrel-view's run: read the command line, inspect the file, print its
// table and draw its contact sheet.
#include "view/run.h"

#include <string_view>

#include "formats/image_format.h"
#include "io/console.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "view/command_line.h"
#include "view/contact_sheet.h"
#include "view/file_report.h"
#include "view/report_table.h"
#include "view/sheet_layout.h"

namespace zendrel {
namespace {

constexpr std::string_view kSynopsis =
    "usage: zendrel-view <file> [<out.png>] [--as 565|555] [--scale N] [--kind spr|s16]";

constexpr std::string_view kHelp[] = {
    kSynopsis,
    "Shows what a sprite file (.spr) or an image file (.s16) holds: a table of",
    "its images and, with <out.png>, a contact sheet of them all as a PNG picture.",
    "  --as 565|555    draw the pixels in this encoding: image files read as it",
    "                  instead of as their format flag says, sprite files through",
    "                  its palette (565 by default); compare both when the images",
    "                  display strange on your display",
    "  --scale N       draw every pixel N x N (1 to 64; default 1)",
    "  --kind spr|s16  read the file as a sprite file or an image file, whatever",
    "                  its name",
    "Exit status: 0 sound, 1 damaged or not shown, 2 wrong command line.",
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

std::string sizeOf(const SheetLayout& layout) {
  return std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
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
      console.complain("Could not read " + kindName(options.kind) + " file: " + options.file +
                       ": " + status.detail());
      return false;
    case Status::Code::TooLarge:
    case Status::Code::NoMemory:
    case Status::Code::IoError:
      console.complain("Could not write contact sheet: " + options.sheet + ": " + status.detail());
      return false;
  }
  return false;
}

// Writes the contact sheet; false, after saying why, when it was not written.
bool writeSheet(const ViewOptions& options, TableReader& reader, const FileReport& report,
                Console& console) {
  const SheetLayout layout = layOutSheet(report.images, options.scale);
  if (!layout.fitsLimit()) {
    const std::string limit = std::to_string(kSheetLimit);
    console.complain("Contact sheet too large: " + options.sheet + ": " + sizeOf(layout) +
                     ", more than " + limit + " x " + limit);
    return false;
  }
  OutputFile sheet;
  if (!sheet.create(options.sheet).isOk()) {
    console.complain("Could not create contact sheet: " + options.sheet);
    return false;
  }
  const PixelFormat format = drawingFormat(options, report);
  Status status = drawContactSheet(reader, report, layout, format, options.scale, sheet);
  if (status.isOk()) status = sheet.commit();
  return endSheet(status, options, layout, format, console);
}

int usageError(const std::string& error, Console& console) {
  console.complain(error);
  console.complain(kSynopsis);
  console.complain("Try 'zendrel-view --help' for more.");
  return kViewUsage;
}

// Prints the table of the file `reader` reads and, when asked, draws its
// sheet; `inspected` is how reading its table went.
int show(const ViewOptions& options, TableReader& reader, const Status& inspected,
         const FileReport& report, std::ostream& out, Console& console) {
  if (!inspected.isOk()) {
    console.complain("Could not read " + kindName(options.kind) + " file: " + options.file + ": " +
                     inspected.detail());
    return kViewDamaged;
  }
  printReportTable(report, options.file, out);
  out.flush();
  const bool written = options.sheet.empty() || writeSheet(options, reader, report, console);
  return report.isSound() && written ? kViewSound : kViewDamaged;
}

int view(const ViewOptions& options, std::ostream& out, Console& console) {
  std::ifstream file;
  if (!openRegularFile(options.file, file).isOk()) {
    console.complain("Could not open " + kindName(options.kind) + " file: " + options.file);
    return kViewDamaged;
  }
  if (!options.sheet.empty() && sameFile(options.file, options.sheet)) {
    return usageError("Contact sheet would replace the file it shows: " + options.sheet, console);
  }
  FileReport report;
  if (options.kind == FileKind::Sprite) {
    SpriteReader reader(file);
    const Status status = inspectSpriteFile(reader, report);
    return show(options, reader, status, report, out, console);
  }
  ImageReader reader(file);
  const Status status = inspectImageFile(reader, report);
  return show(options, reader, status, report, out, console);
}

}  // namespace

int runView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Console console(out, err);
  ViewOptions options;
  std::string error;
  if (!parseViewCommandLine(args, options, error)) return usageError(error, console);
  if (options.help) {
    for (std::string_view line : kHelp) console.say(line);
    return kViewSound;
  }
  return view(options, out, console);
}

}  // namespace zendrel
