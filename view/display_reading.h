// How a display reads the 16-bit pixel values it is sent: in which encoding,
// and whether it takes each value's two bytes the other way round, as one
// that wants the high byte first does when sent an image file's bytes as
// they are.
#pragma once

#include <string>

#include "colour/rgb.h"

namespace zendrel {

struct DisplayReading {
  PixelFormat format = PixelFormat::Rgb565;
  bool bytesSwapped = false;

  // The colour the display shows for `value`.
  constexpr Rgb colourOf(PixelValue value) const {
    if (bytesSwapped) value = (value & 0xFF) << 8 | (value >> 8 & 0xFF);
    return toRgb(value, format);
  }

  // "565", or "565, bytes swapped", for messages.
  std::string name() const {
    return std::string(pixelFormatName(format)) + (bytesSwapped ? ", bytes swapped" : "");
  }
};

}  // namespace zendrel
