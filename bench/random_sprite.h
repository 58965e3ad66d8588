// Sprite files of random palette indices, the input for timing the
// converter.
#pragma once

#include <cstdint>
#include <ostream>

namespace zendrel {

// True when `count` images of `width` × `height` pixels, packed after their
// header table, all start at offsets a sprite file can hold (32 bits).
bool fitsInSpriteFile(std::uint16_t count, std::uint16_t width, std::uint16_t height);

// Writes to `out` a sprite file of `count` images of `width` × `height`
// random palette indices (a fixed seed: the same arguments always give the
// same bytes), stored one after another right after the header table. The
// caller checks fitsInSpriteFile first and the stream's state afterwards.
void writeRandomSprite(std::ostream& out, std::uint16_t count, std::uint16_t width,
                       std::uint16_t height);

}  // namespace zendrel
