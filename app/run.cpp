// The run: banner, arguments, opening both files, the conversion and every
// message the program prints.
#include "app/run.h"

#include <string_view>

#include "app/convert.h"
#include "base/version.h"
#include "colour/pixel_format.h"
#include "formats/image_reader.h"
#include "formats/sprite_reader.h"
#include "io/console.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "png/png_writer.h"

namespace zendrel {
namespace {

// Goes to standard output for --help, and to the error stream as complaints when the argument
// count is wrong.
constexpr std::string_view kUsage[] = {
    "usage: zendrel <from.spr> <to.s16> [555 | 565]",
    "The [555 | 565] represents an optional format specification.",
    "It defaults to 565 - this is the encoding method used to encode",
    "the 16bpp data. If the images display strange on your display",
    "try converting the sprite again using the 555 specification.",
    "e.g. zendrel pets.spr pets.s16 555",
};

// Ok unless the file `sprite` reads is surely of another kind, which the
// failure then says, with the program that takes it.
Status checkKind(std::istream& sprite) {
  // Each test starts at byte 0 with the error flags cleared, and the stream is rewound again
  // afterwards. A test that ran into end of file then leaves no failed state for the next test or
  // for convertSprite.
  const auto is = [&sprite](bool (*test)(std::istream&)) {
    sprite.clear();
    sprite.seekg(0);
    const bool holds = test(sprite);
    sprite.clear();
    sprite.seekg(0);
    return holds;
  };
  if (is(isPngPicture)) {
    return Status::wrongKind("it is a PNG picture; zendrel-pack makes sprite files of them");
  }
  // A file that passes as an image file and also as a sprite file with pixels is still converted.
  // Only an image file that is not also such a sprite file is refused.
  if (is(isImageFile) && !is(isSpriteFileWithPixels)) {
    return Status::wrongKind("it is an image file already; zendrel-view shows it");
  }
  return Status::ok();
}

// What --help adds after the usage text: the options, the exit statuses and
// the other programs, as docs/zendrel.1.md lists them.
constexpr std::string_view kHelpTail[] = {
    "  --help, -h      print this help",
    "  --version       print the version line",
    "Exit status: 0 converted, 1 not converted, 2 wrong number of arguments,",
    "128+n interrupted by signal n.",
    "See also: zendrel-view (tables, contact sheets), zendrel-pack (sprite files of",
    "PNG pictures).",
};

// Every failure after the arguments are accepted ends here: one complaint line from the status,
// then the Failure exit status.
ExitStatus failed(const Status& status, Console& console) {
  console.complain(status.line());
  return ExitStatus::Failure;
}

// The order matters. The sprite file is opened and its kind checked first, then the same-file
// check runs, and only then is the image file created. A refusal at any of these steps leaves the
// image path untouched.
ExitStatus convertFile(const std::string& spritePath, const std::string& imagePath,
                       PixelFormat format, FileSystem& fileSystem, Console& console) {
  std::ifstream sprite;
  if (Status opened = openRegularFile(spritePath, sprite, fileSystem); !opened.isOk()) {
    return failed(opened.about(spritePath, "sprite file", "open"), console);
  }
  if (Status kind = checkKind(sprite); !kind.isOk()) {
    return failed(kind.about(spritePath, "sprite file", "read"), console);
  }
  if (sameFile(spritePath, imagePath, fileSystem)) {
    console.complain("Sprite file and image file are the same file: " + imagePath);
    return ExitStatus::Failure;
  }
  OutputFile image(fileSystem);
  OutputKind kind = imageFileKind();
  // An existing sprite file with pixels at the image path is refused as well, which catches
  // arguments typed the wrong way round.
  kind.refused.push_back(inputFound(isSpriteFileWithPixels, "a sprite file"));
  if (Status created = image.create(imagePath, kind, "image file"); !created.isOk()) {
    return failed(created, console);
  }
  console.say("Starting conversion...");
  Status status =
      convertSprite(sprite, image, format, {spritePath, imagePath}, console.progressStream());
  // Commit is reached only after a successful conversion, so a failed conversion never replaces
  // the file at imagePath.
  if (status.isOk()) status = image.commit();
  if (!status.isOk()) return failed(status, console);
  console.say("Conversion complete.");
  return ExitStatus::Success;
}

}  // namespace

// The version line is printed before any argument is checked, so every path starts with it, usage
// errors included; --version stops right after it.
ExitStatus runZendrel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      FileSystem& fileSystem, bool errIsTerminal) {
  Console console(out, err, errIsTerminal);
  if (args.size() == 2 || args.size() == 3) console.keepOutputFor(args[1], fileSystem);
  console.say(versionLine("ZENDREL"));
  if (args.size() == 1 && args[0] == "--version") return ExitStatus::Success;
  console.say("");
  // The help words count only as the sole argument. With a second argument, "--help" is taken as
  // the sprite path.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    for (std::string_view line : kUsage) console.say(line);
    for (std::string_view line : kHelpTail) console.say(line);
    return ExitStatus::Success;
  }
  // No arguments, one argument other than the help or version words, or four or more: the usage
  // text goes to the error stream with the Usage exit status.
  if (args.size() != 2 && args.size() != 3) {
    for (std::string_view line : kUsage) console.complain(line);
    return ExitStatus::Usage;
  }
  // Exactly "555" asks for 555; "565", any other text or none gives 565, silently.
  const PixelFormat format = args.size() == 3
                                 ? pixelFormatNamed(args[2]).value_or(PixelFormat::Rgb565)
                                 : PixelFormat::Rgb565;
  return convertFile(args[0], args[1], format, fileSystem, console);
}

}  // namespace zendrel
