/* zendrel/s16.h as firmware uses it, built for a Cortex-M0+ to measure the reader's code size:
 * opens an image file, takes one image and sends its pixels to a display, in place where it can. */
#include "zendrel/s16.h"

/* The display driver, as a device would have it. */
void display_set_format(uint16_t format);
void display_write(const uint16_t* values, size_t count);
void display_put(uint16_t value);

/* Draws image `index` of the image file in data[0 .. size-1]; returns "ok" or what is wrong. */
const char* draw_image(const void* data, size_t size, uint32_t index) {
  zs16_file file;
  zs16_image image;
  zs16_result result = zs16_open(&file, data, size);
  if (result == ZS16_OK) result = zs16_image_at(&file, index, &image);
  if (result != ZS16_OK) return zs16_result_name(result);
  display_set_format(file.format);
  const uint16_t* pixels = zs16_pixels(&image);
  if (pixels != NULL) {
    display_write(pixels, (size_t)image.width * image.height);
    return zs16_result_name(ZS16_OK);
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      uint16_t value;
      zs16_pixel(&image, x, y, &value);
      display_put(value);
    }
  }
  return zs16_result_name(ZS16_OK);
}
