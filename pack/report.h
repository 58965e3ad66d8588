// The lines zendrel-pack prints about what it packed.
#pragma once

#include <cstddef>
#include <string>

#include "colour/dither.h"
#include "pack/picture_packer.h"

namespace zendrel {

// "a.png: 64 x 32, 8 tiles, 2048 pixels, 12 not palette colours (distance
// mean 0.41, largest 3.20)", with ", palette kept" for a picture whose
// indices were kept as they are, and " (animated: its first frame)" after
// the size of an `animated` picture, of which only the first frame is packed.
std::string pictureLine(const std::string& name, const PngPicture& picture,
                        const PictureReport& report, bool animated);

// "Sprite file written: out.spr: 9 images, 2048 pixels, 12 not palette
// colours (distance mean 0.41, largest 3.20)".
std::string summaryLine(const std::string& output, std::size_t images,
                        const MatchStatistics& statistics);

}  // namespace zendrel
