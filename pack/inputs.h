// What zendrel-pack packs, in order: the pictures named on the command line
// and in image lists.
#pragma once

#include <string>
#include <vector>

#include "formats/image_list.h"
#include "io/status.h"

namespace zendrel {

// Expands the command line's inputs into `images`: "@list.txt" stands for
// the images its lines name, each picture's path taken relative to the list
// file's folder; any other input is a picture's path as typed. On failure
// `list` names the list that failed: IoError when it cannot be read whole,
// Damaged naming its line when a line is wrong.
Status expandInputs(const std::vector<std::string>& inputs, std::vector<ListedImage>& images,
                    std::string& list);

}  // namespace zendrel
