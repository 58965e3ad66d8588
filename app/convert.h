// The whole conversion of one sprite file into one image file.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "base/status.h"
#include "colour/pixel_format.h"
#include "io/byte_sink.h"

namespace zendrel {

// The names of the two files, as typed, for the failures that concern them.
struct ConversionNames {
  std::string sprite;
  std::string image;
};

// Reads the sprite file on `sprite` (which must be able to seek), converts
// every image through the palette of `format`, and writes the image file to
// `image`. Checks the whole sprite file before converting a pixel and writes
// nothing unless every image was read: Damaged for a sprite file whose table
// or images reach past its end, IoError for one that changed while it was
// read, TooLarge
// when an image file could not address all images, NoMemory when the images
// do not fit in memory, IoError when `image` could not be written. Each
// failure names the file it concerns by `names`. Shows its progress on
// `terminal`, when given (see io/progress.h).
Status convertSprite(std::istream& sprite, ByteSink& image, PixelFormat format,
                     const ConversionNames& names = {}, std::ostream* terminal = nullptr);

}  // namespace zendrel
