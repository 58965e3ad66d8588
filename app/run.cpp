// The run: banner, arguments, opening both files, the conversion and every
// message the program prints.
#include "app/run.h"

#include <string_view>

#include "app/convert.h"
#include "formats/image_reader.h"
#include "io/console.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/version.h"

namespace zendrel {
namespace {

constexpr std::string_view kUsage[] = {
    "usage: zendrel <from.spr> <to.s16> [555 | 565]",
    "The [555 | 565] represents an optional format specification.",
    "It defaults to 565 - this is the encoding method used to encode",
    "the 16bpp data. If the images display strange on your display",
    "try converting the sprite again using the 555 specification.",
    "e.g. zendrel pets.spr pets.s16 555",
};

// Says how the conversion ended, in its one line, and gives the exit status.
int endConversion(const Status& status, const std::string& spritePath, const std::string& imagePath,
                  Console& console) {
  const std::string& detail = status.detail();
  switch (status.code()) {
    case Status::Code::Ok:
      console.say("Conversion complete.");
      return kExitSuccess;
    case Status::Code::Damaged:
      console.complain("Damaged sprite file: " + spritePath + ": " + detail);
      return kExitFailure;
    case Status::Code::TooLarge:
      console.complain("Image file too large: " + imagePath + ": " + detail);
      return kExitFailure;
    case Status::Code::NoMemory:
      console.complain("Out of memory: " + spritePath + ": " + detail);
      return kExitFailure;
    case Status::Code::IoError:
    case Status::Code::WrongKind:
      console.complain("Could not write image file: " + imagePath + ": " + detail);
      return kExitFailure;
  }
  return kExitFailure;
}

int convertFile(const std::string& spritePath, const std::string& imagePath, PixelFormat format,
                FileSystem& fileSystem, Console& console) {
  std::ifstream sprite;
  if (!openRegularFile(spritePath, sprite).isOk()) {
    console.complain("Could not open sprite file: " + spritePath);
    return kExitFailure;
  }
  if (sameFile(spritePath, imagePath)) {
    console.complain("Sprite file and image file are the same file: " + imagePath);
    return kExitFailure;
  }
  OutputFile image(fileSystem);
  if (!createOrSayWhy(image, imagePath, imageFileKind(), "image file", console))
    return kExitFailure;
  console.say("Starting conversion...");
  Status status = convertSprite(sprite, image, format);
  if (status.isOk()) status = image.commit();
  return endConversion(status, spritePath, imagePath, console);
}

}  // namespace

int runZendrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& fileSystem) {
  Console console(out, err);
  console.say(versionLine("ZENDREL"));
  if (args.size() == 1 && args[0] == "--version") return kExitSuccess;
  console.say("");
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    for (std::string_view line : kUsage) console.say(line);
    console.say("See also: zendrel-view (tables, contact sheets), zendrel-pack (sprite files of");
    console.say("PNG pictures).");
    return kExitSuccess;
  }
  if (args.size() != 2 && args.size() != 3) {
    for (std::string_view line : kUsage) console.complain(line);
    return kExitUsage;
  }
  const bool is555 = args.size() == 3 && args[2] == "555";
  const PixelFormat format = is555 ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
  return convertFile(args[0], args[1], format, fileSystem, console);
}

}  // namespace zendrel
