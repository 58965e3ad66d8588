/* The firmware example's test: the images the build embedded, read back as firmware reads them,
 * with known pixels checked. Returns 0 when all is as drawn. */
#include <stdio.h>

#include "sprites.h"
#include "zendrel/s16.h"

/* Pixel (x, y) of `image` is `expected`, read alone and as part of its row. */
static int pixelIs(const zs16_image* image, uint32_t x, uint32_t y, uint16_t expected) {
  uint16_t value = 0;
  uint16_t row[32];
  if (zs16_pixel_at(image, x, y, &value) != ZS16_OK || value != expected) return 0;
  return image->width <= 32 &&
         zs16_copy_pixels(image, 0, y, image->width, ZS16_HOST_ORDER, row) == ZS16_OK &&
         row[x] == expected;
}

int main(void) {
  zs16_file file;
  zs16_image smiley;
  zs16_image heart;
  const zs16_result opened = zs16_open(&file, sprites, sprites_size);
  if (opened != ZS16_OK) {
    printf("sprites: %s\n", zs16_result_name(opened));
    return 1;
  }
  if (file.count != 2 || file.format != 565 || zs16_image_at(&file, 0, &smiley) != ZS16_OK ||
      zs16_image_at(&file, 1, &heart) != ZS16_OK) {
    printf("sprites: %u images in format %u, not 2 in 565\n", file.count, file.format);
    return 1;
  }
  const int sound = smiley.width == 16 && smiley.height == 16 && heart.width == 24 &&
                    pixelIs(&smiley, 0, 0, 0xFFFF) && pixelIs(&smiley, 5, 1, 0x0000) &&
                    pixelIs(&smiley, 8, 8, 0xFF81) && pixelIs(&heart, 4, 3, 0xA8C2) &&
                    pixelIs(&heart, 12, 12, 0xD163);
  printf("sprites: %s\n", sound ? "as drawn" : "not as drawn");
  return sound ? 0 : 1;
}
