// zendrel-pack's run: read the command line and every picture, map the
// pictures to the palette and write the sprite file.
#include "pack/run.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "base/version.h"
#include "colour/palette.h"
#include "formats/image_list.h"
#include "formats/image_reader.h"
#include "formats/image_writer.h"
#include "formats/sprite_reader.h"
#include "formats/sprite_writer.h"
#include "io/console.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/progress.h"
#include "io/usage.h"
#include "pack/command_line.h"
#include "pack/picture_packer.h"
#include "pack/picture_queue.h"
#include "pack/plan.h"
#include "pack/report.h"
#include "png/png_writer.h"

namespace zendrel {
namespace {

constexpr std::string_view kSynopsis =
    "usage: zendrel-pack -o <out.spr> [options] <in.png | @list.txt>...";

// The help: the synopsis, the options, the exit statuses, as
// docs/zendrel-pack.1.md lists them.
constexpr std::string_view kHelp[] = {
    kSynopsis,
    "Makes a sprite file of PNG pictures: each picture, or each tile of it, becomes",
    "one image, in the order given, its colours mapped to the fixed palette.",
    "  -o <out.spr>       the sprite file to write; only a sprite file or an empty",
    "                     file is replaced",
    "  --image-file <out.s16>",
    "                     write the image file of the same images too, both or",
    "                     neither, as zendrel would convert the sprite file",
    "  --format 565|555   the image file's encoding (565 by default)",
    "  @list.txt          the pictures a list names, one per line, relative to the",
    "                     list; 'empty WxH' for an image without pixels",
    "  --tile WxH         cut each picture into tiles of W x H, left to right, top",
    "                     to bottom, each tile one image",
    "  --dither MODE      none (the default, right for pixel art), floyd-steinberg",
    "                     or ordered (the same pixels in every frame of an animation)",
    "  --transparent N    the palette index of pixels with alpha below 128",
    "  -q, --quiet        print nothing but errors",
    "  --                 end the options: later arguments are pictures or lists",
    "  --help, -h         print this help",
    "  --version          print the version",
    "Exit status: 0 written, 1 not written, 2 wrong command line, 128+n interrupted",
    "by signal n.",
    "e.g. zendrel-pack -o font.spr --tile 8x8 font.png",
    "See also: zendrel (image files of sprite files), zendrel-view (tables, contact",
    "sheets, the palette for drawing programs, sprite files split into pictures).",
};

// Says why; false.
bool failed(const Status& status, Console& console) {
  console.complain(status.line());
  return false;
}

// The images packed so far, and what packing them gave.
struct Packed {
  std::vector<IndexedImage> images;
  MatchStatistics totals;
};

PackSettings settingsOf(const PackOptions& options) {
  return {options.tile, {options.dither, options.transparent}, options.format, {}};
}

// "0x1041".
std::string hex16(PixelValue value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// False, after saying so, when the sprite file would replace one of its inputs.
bool refuseOwnInput(const PackOptions& options, const std::vector<ListedImage>& listed,
                    FileSystem& fileSystem, Console& console) {
  // The output looked at once, not again for each of thousands of pictures.
  const std::optional<FileId> output = fileIdOf(options.output, fileSystem);
  if (!output) return true;
  std::vector<std::string> inputs = options.inputs;
  for (const ListedImage& image : listed) inputs.push_back(image.path);
  for (std::string input : inputs) {
    if (input.starts_with('@')) input.erase(0, 1);
    if (input.empty() || fileIdOf(input, fileSystem) != output) continue;
    console.complain("Sprite file would replace a file it is made of: " + options.output);
    return false;
  }
  return true;
}

// The pictures as they are read, and what they are packed with.
struct Packing {
  PictureQueue& pictures;
  const PackSettings& settings;
  Matchers& matchers;
  bool quiet;  // no line for each picture
};

// Takes the next picture read, whole or in bands of rows, and packs it into
// `packed`; `read` says how reading it went.
Status packNext(Packing& packing, PngPicture& picture, PackedPicture& packed, Status& read) {
  std::shared_ptr<RowStream> rows;
  read = packing.pictures.next(picture, rows);
  if (!read.isOk()) return Status::ok();
  return rows ? packRows(packing.matchers, *rows, packing.settings, packed, read)
              : packPicture(packing.matchers, picture, packing.settings, packed);
}

// "Warning: a.png: pixel 3, 4 is opaque but has the transparent colour ..."
// when an opaque pixel looks transparent on a device that keys on the
// transparent index's colour.
void warnOfKeyedPixel(const std::string& path, const PictureReport& report,
                      const PackSettings& settings, Console& console) {
  if (!report.keyedPixel) return;
  const auto [x, y] = *report.keyedPixel;
  const std::uint8_t index = *settings.match.transparentIndex;
  console.complain("Warning: " + path + ": pixel " + std::to_string(x) + ", " + std::to_string(y) +
                   " is opaque but takes the colour of the transparent index " +
                   std::to_string(index) + " (" + hex16(lookupPixel(index, settings.display)) +
                   " in " + std::string(pixelFormatName(settings.display)) +
                   "): a device that skips that colour skips it too");
}

// Packs the next picture, appends its images and says so; false, after
// saying why, when it could not be read or packed.
bool packOne(const PlannedInput& input, Packing& packing, Packed& packed, Console& console) {
  const std::string& path = input.listed.path;
  PngPicture picture;
  PackedPicture one;
  Status read;
  Status status = packNext(packing, picture, one, read);
  if (!read.isOk()) return failed(read.about(path, "picture", "read"), console);
  if (!status.isOk()) return failed(status.about(path, "", "pack"), console);
  packed.images.insert(packed.images.end(), std::make_move_iterator(one.images.begin()),
                       std::make_move_iterator(one.images.end()));
  addStatistics(packed.totals, one.report.statistics);
  if (!packing.quiet) console.say(pictureLine(path, picture, one.report, input.header.animated));
  warnOfKeyedPixel(path, one.report, packing.settings, console);
  return true;
}

// Packs every planned input, read by `pictures`, into `packed`; false, after
// saying why, at the first that fails.
bool packAll(const PackOptions& options, const PackPlan& plan, PictureQueue& pictures,
             Packed& packed, Console& console) {
  Matchers matchers;
  if (const Status status = makeMatchers(matchers); !status.isOk()) return failed(status, console);
  Progress progress(console.progressStream(), "packing " + options.output, plan.rows);
  std::uint64_t rows = 0;
  PackSettings settings = settingsOf(options);
  settings.onRows = [&](std::uint32_t more) { progress.update(rows += more); };
  Packing packing{pictures, settings, matchers, options.quiet};
  for (const PlannedInput& input : plan.inputs) {
    if (input.listed.isEmpty()) {
      packed.images.push_back({input.listed.width, input.listed.height, {}});
    } else if (!packOne(input, packing, packed, console)) {
      return false;
    }
  }
  return true;
}

// The files a run writes: the sprite file, and the image file when asked.
struct Outputs {
  OutputFile sprite;
  OutputFile image;
  explicit Outputs(FileSystem& fileSystem) : sprite(fileSystem), image(fileSystem) {}
};

// Creates the outputs, refusing to replace a file of another kind.
Status create(const PackOptions& options, Outputs& outputs) {
  OutputKind spriteKind = spriteFileKind();
  spriteKind.refused.push_back(inputFound(isPngPicture, "a PNG picture"));
  Status status = outputs.sprite.create(options.output, spriteKind, "sprite file");
  if (status.isOk() && !options.imageFile.empty()) {
    OutputKind imageKind = imageFileKind();
    imageKind.refused.push_back(inputFound(isPngPicture, "a PNG picture"));
    status = outputs.image.create(options.imageFile, imageKind, "image file");
  }
  return status;
}

// Writes the packed images into the outputs and puts them in place together.
bool writeOutputs(const PackOptions& options, const Packed& packed, Outputs& outputs,
                  Console& console) {
  std::vector<ImageHeader> spriteHeaders;
  Status status = planSpriteHeaders(packed.images, spriteHeaders);
  if (status.isOk()) status = writeSpriteFile(outputs.sprite, spriteHeaders, packed.images);
  if (status.isOk()) status = outputs.sprite.finish();
  status.about(options.output, "sprite file", "write");
  const bool both = !options.imageFile.empty();
  if (status.isOk() && both) {
    std::vector<ImageHeader> imageHeaders;
    std::uint64_t pixels = 0;
    status = planImageHeaders(spriteHeaders, imageHeaders, pixels);
    if (status.isOk()) {
      status = writeImageFile(outputs.image, imageHeaders, packed.images, options.format);
    }
    if (status.isOk()) status = outputs.image.finish();
    status.about(options.imageFile, "image file", "write");
  }
  if (status.isOk()) {
    status =
        both ? OutputFile::placeTogether(outputs.sprite, outputs.image) : outputs.sprite.place();
  }
  if (!status.isOk()) return failed(status, console);
  if (options.quiet) return true;
  console.say(summaryLine(options.output, packed.images.size(), packed.totals));
  if (both) {
    console.say("Image file written: " + options.imageFile + " (" +
                std::string(pixelFormatName(options.format)) + ")");
  }
  return true;
}

// Refused for what the inputs and the pictures' headers tell, before any
// picture is decoded: a picture that cannot be packed so, or more than the
// outputs can hold.
bool plan(const PackOptions& options, const std::vector<ListedImage>& listed,
          FileSystem& fileSystem, PackPlan& plan, Console& console) {
  Status status = planPacking(listed, settingsOf(options), fileSystem, plan);
  if (status.isOk() && !options.imageFile.empty()) {
    std::vector<ImageHeader> spriteHeaders;
    status = planSpriteHeaders(plan.sizes, spriteHeaders);
    if (status.isOk()) {
      std::vector<ImageHeader> imageHeaders;
      std::uint64_t pixels = 0;
      status = planImageHeaders(spriteHeaders, imageHeaders, pixels);
    }
    status.about(options.imageFile, "image file", "write");
  }
  if (status.isOk()) return true;
  return failed(status.about(options.output, "sprite file", "write"), console);
}

bool pack(const PackOptions& options, FileSystem& fileSystem, Console& console) {
  std::vector<ListedImage> listed;
  if (Status status = expandInputs(options.inputs, listed, fileSystem); !status.isOk()) {
    return failed(status.about(options.output, "sprite file", "write"), console);
  }
  // The pictures are read on the second core from here on, while the first
  // checks what the inputs and their headers tell: a refusal stops the
  // reading, and nothing is packed before every check has passed.
  std::vector<std::string> paths;
  for (const ListedImage& image : listed) {
    if (!image.isEmpty()) paths.push_back(image.path);
  }
  const PackSettings settings = settingsOf(options);
  PictureQueue pictures(
      std::move(paths),
      [&settings](const PngHeader& header) { return packedWhileRead(header, settings); },
      fileSystem);
  PackPlan planned;
  if (!refuseOwnInput(options, listed, fileSystem, console) ||
      !plan(options, listed, fileSystem, planned, console)) {
    return false;
  }
  Outputs outputs(fileSystem);
  if (Status created = create(options, outputs); !created.isOk()) return failed(created, console);
  Packed packed;
  return packAll(options, planned, pictures, packed, console) &&
         writeOutputs(options, packed, outputs, console);
}

}  // namespace

ExitStatus runPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileSystem& fileSystem, bool errIsTerminal) {
  Console console(out, err, errIsTerminal);
  PackOptions options;
  std::string error;
  if (!parsePackCommandLine(args, options, error)) {
    return usageError(console, error, std::span(&kSynopsis, 1), "zendrel-pack");
  }
  if (options.help) {
    for (std::string_view line : kHelp) console.say(line);
    return ExitStatus::Success;
  }
  if (options.version) {
    console.say(versionLine("ZENDREL-PACK"));
    return ExitStatus::Success;
  }
  console.keepOutputFor(options.output, fileSystem);
  if (!options.imageFile.empty()) console.keepOutputFor(options.imageFile, fileSystem);
  return pack(options, fileSystem, console) ? ExitStatus::Success : ExitStatus::Failure;
}

}  // namespace zendrel
