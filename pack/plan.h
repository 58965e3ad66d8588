// What a run will pack, known from the inputs and the pictures' headers
// before any picture is packed: each input's images, every image's size,
// and the refusals that follow from them alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "formats/image_list.h"
#include "formats/sprite_writer.h"
#include "io/file_system.h"
#include "pack/picture_packer.h"
#include "png/png_reader.h"

namespace zendrel {

// One input: a picture, with what its header says, or an image without
// pixels.
struct PlannedInput {
  ListedImage listed;
  PngHeader header;  // a picture's
};

struct PackPlan {
  std::vector<PlannedInput> inputs;
  // Every image the sprite file will hold, by its size alone (no indices).
  std::vector<IndexedImage> sizes;
  std::uint64_t rows = 0;  // the pictures' rows, for progress
};

// Plans packing `listed` as `settings` cut the pictures, reading each
// picture's header through `fileSystem`, and stops at the first refusal, in
// the order the inputs come:
// - a picture that cannot be read, or is no PNG picture (a sprite or image
//   file is named for what it is), or whose size cannot be cut so: the
//   failure names the picture;
// - more images than a sprite file holds, as soon as there are, or a sprite
//   file past 4 GiB: TooLarge, naming no file.
Status planPacking(const std::vector<ListedImage>& listed, const PackSettings& settings,
                   FileSystem& fileSystem, PackPlan& plan);

}  // namespace zendrel
