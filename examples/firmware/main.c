/* The firmware example: reads back the images the build embedded as firmware reads them, by name,
 * pixel by pixel and a row at a time high byte first, and checks pixels known from the pictures.
 * Needs no C library. Returns 0 when all is as drawn, else the number of the check that failed:
 * the host build's test runs it, the device build links it. */
#include "sprites.h"
#include "zendrel/s16.h"

enum { WIDEST = 32 };

/* Pixel (x, y) of `image` is `expected`, read alone and in its row as a display takes it. */
static int pixel_is(const zs16_image* image, uint32_t x, uint32_t y, uint16_t expected) {
  uint16_t value = 0;
  uint8_t row[2 * WIDEST];
  if (zs16_pixel_at(image, x, y, &value) != ZS16_OK || value != expected) return 0;
  if (image->width > WIDEST ||
      zs16_copy_pixels(image, 0, y, image->width, ZS16_HIGH_BYTE_FIRST, row) != ZS16_OK) {
    return 0;
  }
  return row[2 * x] == expected >> 8 && row[2 * x + 1] == (expected & 0xFF);
}

int main(void) {
  zs16_file file;
  zs16_image smiley;
  zs16_image heart;
  if (zs16_open(&file, sprites, sprites_size) != ZS16_OK) return 1;
  if (file.count != 2 || file.format != 565) return 2;
  if (zs16_image_at(&file, SPRITES_SMILEY, &smiley) != ZS16_OK ||
      zs16_image_at(&file, SPRITES_HEART, &heart) != ZS16_OK) {
    return 3;
  }
  if (smiley.width != 16 || smiley.height != 16 || heart.width != 24) return 4;
  if (!pixel_is(&smiley, 0, 0, 0xFFFF) || !pixel_is(&smiley, 5, 1, 0x0000) ||
      !pixel_is(&smiley, 8, 8, 0xFF81) || !pixel_is(&heart, 4, 3, 0xA8C2) ||
      !pixel_is(&heart, 12, 12, 0xD163)) {
    return 5;
  }
  return 0;
}
