// The image list: a text file that names the images of a sprite file in
// order, one per line, at most 65535 of them. A line is the path of a PNG
// picture, relative to the list file, or "empty WxH" for an image without
// pixels (width or height 0), which no picture can stand for. Empty lines
// are passed over; a byte-order mark before the first line, blanks at the
// end of a line and a CR before its LF are no part of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "io/file_system.h"
#include "io/output_file.h"

namespace zendrel {

struct ListedImage {
  std::string path;  // empty for an image without pixels
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  bool isEmpty() const { return path.empty(); }
  bool operator==(const ListedImage&) const = default;
};

// Reads the list in `text` into `images`. Damaged, naming the line, for an
// "empty" line whose size is not W x H with W or H 0 and both at most 65535;
// TooLarge, as soon as it is known, for a list of more than 65535 images.
Status parseImageList(std::string_view text, std::vector<ListedImage>& images);

// What an image list written by zendrel-view --split may replace: a list
// whose every line is "empty WxH" or names a PNG picture. It reads no more of
// the existing file than such a list can hold (65535 lines of a path each),
// and stops at the first line that tells otherwise.
OutputKind imageListKind();

// Expands a command line's inputs into `images`, in order: "@list.txt"
// stands for the images its lines name, each picture's path taken relative
// to the list file's folder; any other input is a picture's path as typed.
// Failures name the list: IoError when it cannot be read whole (a list is at
// most 64 MiB of text), Damaged, naming its line, as parseImageList says;
// TooLarge, naming no file, when the inputs stand for more than the 65535
// images a sprite file holds, before another list is read.
Status expandInputs(const std::vector<std::string>& inputs, std::vector<ListedImage>& images,
                    FileSystem& fileSystem = FileSystem::machine());

// The line, without its newline, that stands for `image` in a list.
std::string imageListLine(const ListedImage& image);

}  // namespace zendrel
