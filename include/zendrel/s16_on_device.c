/* zendrel/s16.h as firmware uses it, built for a Cortex-M0+ by s16_on_device.sh to measure the
 * reader's code size and to link it without any library: draws an image of an image file on a
 * display that takes each pixel high byte first, a row at a time, or hands it to DMA in place. */
#include "zendrel/s16.h"

/* The display's registers, as a device would have them. */
#define DISPLAY_FORMAT (*(volatile uint16_t*)0x40010000u)
#define DISPLAY_DATA (*(volatile uint8_t*)0x40010004u)
#define DISPLAY_DMA_SOURCE (*(volatile const void**)0x40010008u)
#define DISPLAY_DMA_COUNT (*(volatile uint32_t*)0x4001000Cu)

enum { WIDEST_ROW = 320 };

/* The number of images of the image file in data[0 .. size-1]; 0 when it is damaged. */
uint32_t image_count(const void* data, size_t size) {
  zs16_file file;
  return zs16_open(&file, data, size) == ZS16_OK ? file.count : 0;
}

/* Sends one row of an image to the display, high byte first. */
static zs16_result send_row(const zs16_image* image, uint32_t y) {
  static uint8_t row[2 * WIDEST_ROW];
  const zs16_result result = zs16_copy_pixels(image, 0, y, image->width, ZS16_HIGH_BYTE_FIRST, row);
  for (uint32_t i = 0; result == ZS16_OK && i < 2u * image->width; ++i) DISPLAY_DATA = row[i];
  return result;
}

/* Draws image `index` of the image file in data[0 .. size-1], by DMA when `dma` is 1 and the
 * pixels can be had in place, else row by row; returns "ok" or what is wrong. */
const char* draw_image(const void* data, size_t size, uint32_t index, int dma) {
  zs16_file file;
  zs16_image image;
  zs16_result result = zs16_open(&file, data, size);
  if (result == ZS16_OK) result = zs16_image_at(&file, index, &image);
  if (result == ZS16_OK && image.width > WIDEST_ROW) result = ZS16_OUTSIDE;
  if (result != ZS16_OK) return zs16_result_name(result);
  DISPLAY_FORMAT = image.format;
  const uint16_t* values = dma ? zs16_in_place(&image) : NULL;
  if (values != NULL) {
    DISPLAY_DMA_SOURCE = values;
    DISPLAY_DMA_COUNT = (uint32_t)image.width * image.height;
    return zs16_result_name(ZS16_OK);
  }
  for (uint32_t y = 0; result == ZS16_OK && y < image.height; ++y) result = send_row(&image, y);
  return zs16_result_name(result);
}

/* The corner pixel of an image, as the processor reads one pixel. */
uint16_t corner(const zs16_image* image) {
  uint16_t value;
  zs16_pixel_at(image, 0, 0, &value);
  return value;
}
