// The two 16-bit pixel encodings an image file can hold.
#pragma once

namespace zendrel {

// Rgb565: red bits 15-11, green bits 10-5, blue bits 4-0 (the default).
// Rgb555: red bits 14-10, green bits 9-5, blue bits 4-0, bit 15 always 0.
enum class PixelFormat { Rgb565, Rgb555 };

}  // namespace zendrel
