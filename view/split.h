// Splitting a sprite file or an image file into one PNG picture per image and
// an image list that names them, which zendrel-pack reads back.
#pragma once

#include <string>

#include "base/status.h"
#include "colour/pixel_format.h"
#include "formats/table_reader.h"
#include "io/file_system.h"
#include "io/progress.h"
#include "view/file_report.h"

namespace zendrel {

// Writes every image of at least one pixel of the file `reader` reads, which
// `report` describes and must find sound, as its own PNG picture in `folder`
// (0000.png, 0001.png, ..., numbered from 0 and zero-padded to as many
// digits as the image count has), then `folder`/images.txt, the image list
// that names them in order, with "empty WxH" for each image without pixels.
// A sprite file's images become palette pictures with the whole sprite
// palette and their own indices; an image file's become RGB pictures, its
// values read as `drawAs`. `folder` is made when it is missing. Each file
// is written whole or not at all, and replaces only a file of its kind;
// images.txt is written last, so a folder whose list is new is complete.
// Files and the folder are reached through `fileSystem`. Every failure names
// the file or folder it concerns: IoError (also when the file shown changed
// while it was read) or WrongKind. Tells `progress`, when given, how many
// images are done.
Status splitFile(TableReader& reader, const FileReport& report, PixelFormat drawAs,
                 const std::string& folder, FileSystem& fileSystem, Progress* progress = nullptr);

// The name of image `index` of `count`: "0007.png" for a count of 1000 to 9999.
std::string splitName(std::size_t index, std::size_t count);

}  // namespace zendrel
