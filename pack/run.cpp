// zendrel-pack's run: read the command line and every picture, map the
// pictures to the palette and write the sprite file.
#include "pack/run.h"

#include <iterator>
#include <memory>
#include <string_view>

#include "base/version.h"
#include "formats/image_list.h"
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

// False, after saying so, when the sprite file would replace one of its inputs.
bool refuseOwnInput(const PackOptions& options, const std::vector<ListedImage>& listed,
                    FileSystem& fileSystem, Console& console) {
  std::vector<std::string> inputs = options.inputs;
  for (const ListedImage& image : listed) inputs.push_back(image.path);
  for (std::string input : inputs) {
    if (input.starts_with('@')) input.erase(0, 1);
    if (input.empty() || !sameFile(options.output, input, fileSystem)) continue;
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

// Packs the next picture, appends its images and says so; false, after
// saying why, when it could not be read or packed.
bool packOne(const std::string& path, Packing& packing, std::vector<IndexedImage>& images,
             MatchStatistics& totals, Console& console) {
  PngPicture picture;
  PackedPicture packed;
  Status read;
  Status status = packNext(packing, picture, packed, read);
  if (!read.isOk()) return failed(read.about(path, "picture", "read"), console);
  if (!status.isOk()) {
    // "Picture too large: <path>: ..." when it cannot be one image; "Could
    // not pack <path>: ..." when it does not suit the options.
    const bool tooLarge = status.code() == Status::Code::TooLarge;
    return failed(status.about(path, tooLarge ? "picture" : "", "pack"), console);
  }
  images.insert(images.end(), std::make_move_iterator(packed.images.begin()),
                std::make_move_iterator(packed.images.end()));
  addStatistics(totals, packed.report.statistics);
  if (!packing.quiet) console.say(pictureLine(path, picture, packed.report));
  return true;
}

// Packs every listed image into `images`; false, after saying why, at the
// first that fails.
bool packAll(const PackOptions& options, const std::vector<ListedImage>& listed,
             FileSystem& fileSystem, std::vector<IndexedImage>& images, MatchStatistics& totals,
             Console& console) {
  Matchers matchers;
  if (const Status status = makeMatchers(matchers); !status.isOk()) return failed(status, console);
  std::vector<std::string> paths;
  for (const ListedImage& image : listed) {
    if (!image.isEmpty()) paths.push_back(image.path);
  }
  const PackSettings settings{options.tile, {options.dither, options.transparent}};
  PictureQueue pictures(
      paths, [&settings](const PngHeader& header) { return packedWhileRead(header, settings); },
      fileSystem);
  Packing packing{pictures, settings, matchers, options.quiet};
  Progress progress(console.progressStream(), "packing " + options.output, listed.size());
  for (const ListedImage& image : listed) {
    progress.update(images.size());
    if (image.isEmpty()) {
      images.push_back({image.width, image.height, {}});
    } else if (!packOne(image.path, packing, images, totals, console)) {
      return false;
    }
  }
  return true;
}

// Writes the packed images into the sprite file and puts it in place.
bool writeSpriteFile(const PackOptions& options, OutputFile& sprite,
                     const std::vector<IndexedImage>& images, const MatchStatistics& totals,
                     Console& console) {
  std::vector<ImageHeader> headers;
  Status status = planSpriteHeaders(images, headers);
  if (status.isOk()) status = writeSpriteFile(sprite, headers, images);
  if (status.isOk()) status = sprite.commit();
  if (!status.isOk()) return failed(status.about(options.output, "sprite file", "write"), console);
  if (!options.quiet) console.say(summaryLine(options.output, images.size(), totals));
  return true;
}

bool pack(const PackOptions& options, FileSystem& fileSystem, Console& console) {
  std::vector<ListedImage> listed;
  if (Status status = expandInputs(options.inputs, listed, fileSystem); !status.isOk()) {
    return failed(status.about(options.output, "sprite file", "write"), console);
  }
  if (!refuseOwnInput(options, listed, fileSystem, console)) return false;
  OutputFile sprite(fileSystem);
  OutputKind kind = spriteFileKind();
  kind.refused.push_back(inputFound(isPngPicture, "a PNG picture"));
  if (Status created = sprite.create(options.output, kind, "sprite file"); !created.isOk()) {
    return failed(created, console);
  }
  std::vector<IndexedImage> images;
  MatchStatistics totals;
  return packAll(options, listed, fileSystem, images, totals, console) &&
         writeSpriteFile(options, sprite, images, totals, console);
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
  return pack(options, fileSystem, console) ? ExitStatus::Success : ExitStatus::Failure;
}

}  // namespace zendrel
