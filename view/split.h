// Splitting a sprite file or an image file into one PNG picture per image and
// an image list that names them, which zendrel-pack reads back.
#pragma once

#include <cstdint>
#include <string>

#include "base/status.h"
#include "colour/pixel_format.h"
#include "formats/table_reader.h"
#include "io/file_system.h"
#include "io/progress.h"
#include "view/file_report.h"

namespace zendrel {

// The most pixels a split writes: 2^28, or as many as the file holds bytes
// of pixels when that is more, so that a file of many images over the same
// bytes cannot fill a disk with their pictures.
std::uint64_t splitLimit(const FileReport& report, std::uint64_t pixelSize);

// Writes every image of at least one pixel of the file `reader` reads, which
// `report` describes and must find sound, as its own PNG picture in `folder`
// (named as splitName says), then `folder`/images.txt, the image list that
// names them in order, with "empty WxH" for each image without pixels.
// A sprite file's images become palette pictures with the whole sprite
// palette and their own indices; an image file's become RGB pictures, its
// values read as `drawAs`. `folder` is made when it is missing. Each file
// is written whole or not at all, and replaces only a file of its kind;
// images.txt is written last, so a folder whose list is new is complete.
// Files and the folder are reached through `fileSystem`. Every failure names
// the file or folder it concerns: TooLarge, before anything is written, for
// images of more pixels than splitLimit allows; IoError (also when the file
// shown changed while it was read) or WrongKind. Tells `progress`, when
// given, how many rows of pictures are done: the rows of every image with
// pixels in all (splitRows).
Status splitFile(TableReader& reader, const FileReport& report, PixelFormat drawAs,
                 const std::string& folder, FileSystem& fileSystem, Progress* progress = nullptr);

// The rows of the pictures a split of `report` writes.
std::uint64_t splitRows(const FileReport& report);

// The name of image `index` of `count`, zero-padded to four digits, or to
// five in a file of more than 10000 images, so that every name of one split
// has the same width: "0007.png", or "00007.png".
std::string splitName(std::size_t index, std::size_t count);

// True when `path` names a file the split of `report` into `folder` writes:
// one of its pictures, or its list.
bool splitWrites(const std::string& folder, const FileReport& report, const std::string& path,
                 FileSystem& fileSystem);

}  // namespace zendrel
