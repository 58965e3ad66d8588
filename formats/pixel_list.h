// The pixel list: the colours of all images, image after image, in header
// order, as the image file receives them: the low 16 bits of each pixel value.
#pragma once

#include <cstdint>
#include <vector>

namespace zendrel {

// Two bytes a pixel: holding every image in memory costs half of what full
// pixel values would, and the image file's bytes are the same.
using PixelList = std::vector<std::uint16_t>;

}  // namespace zendrel
