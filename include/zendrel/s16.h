/* zendrel/s16.h: reads an image file (.s16) held in flash or in a buffer, for firmware.
 * Plain C99 that also compiles as C++; needs only <stdint.h> and <stddef.h>, allocates nothing,
 * reads no byte outside the buffer it is given and works on any byte order and alignment.
 *
 * Every function is `static inline`: include the header wherever it is needed, nothing else to
 * build or link. The compiler keeps only the functions a file calls.
 *
 *   zs16_file file;
 *   zs16_image image;
 *   if (zs16_open(&file, data, size) == ZS16_OK && zs16_image_at(&file, 0, &image) == ZS16_OK) {
 *     uint16_t value;
 *     zs16_pixel(&image, x, y, &value);  // ZS16_OUTSIDE, and 0, for a pixel outside the image
 *   }
 */
#ifndef ZENDREL_S16_H
#define ZENDREL_S16_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What zs16_open found, or why an image or a pixel could not be had. zs16_open makes its checks
 * in the order of the codes below and reports the first that fails. */
typedef enum zs16_result {
  ZS16_OK = 0,
  ZS16_TOO_SHORT,  /* fewer than 6 bytes, no room for the format flag and image count */
  ZS16_BAD_FLAG,   /* the format flag (bytes 0 to 3) is neither 1 (RGB565) nor 0 (RGB555) */
  ZS16_TABLE_CUT,  /* the header table of N entries, bytes 6 to 6 + 8N - 1, runs past the end */
  ZS16_BAD_OFFSET, /* an entry's offset is not 6 + 8N + 2 x the pixels of the images before it */
  ZS16_BAD_LENGTH, /* the buffer is not exactly 6 + 8N + 2P bytes long (P: pixels of all images) */
  ZS16_NO_IMAGE,   /* zs16_image_at: the index is not below the image count */
  ZS16_OUTSIDE     /* zs16_pixel: x is not below the width or y not below the height */
} zs16_result;

/* An opened image file. Read its fields; zs16_open sets them. */
typedef struct zs16_file {
  const uint8_t* data; /* the buffer, NULL after a failed zs16_open */
  size_t size;         /* its length in bytes, 0 after a failed zs16_open */
  uint16_t count;      /* the number of images, 0 after a failed zs16_open */
  uint16_t format;     /* 565 or 555, as the format flag says; 0 after a failed zs16_open */
} zs16_file;

/* One image of an opened file. Read its fields; zs16_image_at sets them. */
typedef struct zs16_image {
  const uint8_t* bytes; /* its pixel values, row by row from the top, 2 bytes each, little-endian */
  uint16_t width;       /* 0 for an image without pixels, as is a height of 0 */
  uint16_t height;
} zs16_image;

/* The little-endian 16-bit value at p. (Shifts are unsigned: an int may be 16 bits wide.) */
static inline uint16_t zs16_le16(const uint8_t* p) {
  return (uint16_t)((unsigned)p[0] | (unsigned)p[1] << 8);
}

/* The little-endian 32-bit value at p. */
static inline uint32_t zs16_le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* 1 when the host stores the low byte of a uint16_t first. Looking at the first byte of a known
 * value is portable C and C++ alike; gcc and clang fold it to a constant from -O1 (and -Os) on. */
static inline int zs16_host_is_little_endian(void) {
  const uint16_t probe = 1;
  return *(const unsigned char*)&probe == 1;
}

/* Checks every header table entry's offset against the running sum of the pixels before it, and
 * gives in *end the length a sound file of these images has: 6 + 8N + 2P, which needs 49 bits. */
static inline zs16_result zs16_check_offsets(const uint8_t* table, uint16_t count, uint64_t* end) {
  uint64_t expected = 6 + 8 * (uint64_t)count;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* entry = table + 8 * (size_t)k;
    if (zs16_le32(entry) != expected) return ZS16_BAD_OFFSET;
    expected += 2 * (uint64_t)((uint32_t)zs16_le16(entry + 4) * zs16_le16(entry + 6));
  }
  *end = expected;
  return ZS16_OK;
}

/* Opens the image file in data[0 .. size-1], which must stay unchanged while file is in use.
 * Checks, in this order: at least 6 bytes (ZS16_TOO_SHORT; a NULL data counts as no bytes), the
 * format flag (ZS16_BAD_FLAG), the whole header table (ZS16_TABLE_CUT), every entry's offset
 * (ZS16_BAD_OFFSET), the exact length (ZS16_BAD_LENGTH). Any failure leaves *file with no images.
 * Reads the whole header table: O(N). */
static inline zs16_result zs16_open(zs16_file* file, const void* data, size_t size) {
  const uint8_t* bytes = (const uint8_t*)data;
  const zs16_file closed = {NULL, 0, 0, 0};
  uint64_t end = 0;
  *file = closed;
  if (bytes == NULL || size < 6) return ZS16_TOO_SHORT;
  const uint32_t flag = zs16_le32(bytes);
  if (flag > 1) return ZS16_BAD_FLAG;
  const uint16_t count = zs16_le16(bytes + 4);
  if (size < 6 + 8 * (uint32_t)count) return ZS16_TABLE_CUT;
  const zs16_result offsets = zs16_check_offsets(bytes + 6, count, &end);
  if (offsets != ZS16_OK) return offsets;
  if (size != end) return ZS16_BAD_LENGTH;
  const zs16_file opened = {bytes, size, count, (uint16_t)(flag == 1 ? 565 : 555)};
  *file = opened;
  return ZS16_OK;
}

/* Gives in *image image number index (from 0) of an opened file; ZS16_NO_IMAGE when index is not
 * below file->count. Should the buffer have changed since zs16_open, an entry whose pixels would
 * lie past its end gives ZS16_BAD_OFFSET. On failure *image has no pixels. */
static inline zs16_result zs16_image_at(const zs16_file* file, uint32_t index, zs16_image* image) {
  const zs16_image none = {NULL, 0, 0};
  *image = none;
  if (index >= file->count) return ZS16_NO_IMAGE;
  const uint8_t* entry = file->data + 6 + 8 * (size_t)index;
  const uint32_t offset = zs16_le32(entry);
  const uint16_t width = zs16_le16(entry + 4);
  const uint16_t height = zs16_le16(entry + 6);
  if (offset > file->size || (file->size - offset) / 2 < (uint32_t)width * height) {
    return ZS16_BAD_OFFSET;
  }
  const zs16_image found = {file->data + offset, width, height};
  *image = found;
  return ZS16_OK;
}

/* The image's width x height values in place, for reading or for DMA, when the host is
 * little-endian and the values lie at an even address; NULL otherwise, and then zs16_pixel reads
 * them. All images of a file lie at even offsets, so a buffer at an even address suits them all.
 * Where the buffer is a declared array of bytes, the aliasing rules of C and C++ let only memcpy
 * or DMA (or a build with -fno-strict-aliasing) read it as uint16_t values. */
static inline const uint16_t* zs16_pixels(const zs16_image* image) {
  if (!zs16_host_is_little_endian() || ((uintptr_t)image->bytes & 1u) != 0) return NULL;
  return (const uint16_t*)(const void*)image->bytes;
}

/* Gives in *value the pixel in column x, row y (from the top left, from 0) of an image from
 * zs16_image_at; ZS16_OUTSIDE and a *value of 0 when x >= width or y >= height. */
static inline zs16_result zs16_pixel(const zs16_image* image, uint32_t x, uint32_t y,
                                     uint16_t* value) {
  if (x >= image->width || y >= image->height) {
    *value = 0;
    return ZS16_OUTSIDE;
  }
  *value = zs16_le16(image->bytes + 2 * ((size_t)y * image->width + x));
  return ZS16_OK;
}

/* A short English phrase for a result code, such as "header table runs past the end". */
static inline const char* zs16_result_name(zs16_result result) {
  switch (result) {
    case ZS16_OK:
      return "ok";
    case ZS16_TOO_SHORT:
      return "too short for the format flag and image count";
    case ZS16_BAD_FLAG:
      return "format flag is neither 1 (565) nor 0 (555)";
    case ZS16_TABLE_CUT:
      return "header table runs past the end";
    case ZS16_BAD_OFFSET:
      return "an image does not start where the images before it end";
    case ZS16_BAD_LENGTH:
      return "length does not match its images";
    case ZS16_NO_IMAGE:
      return "no image with that index";
    case ZS16_OUTSIDE:
      return "pixel outside the image";
  }
  return "unknown result code";
}

#ifdef __cplusplus
}
#endif

#endif /* ZENDREL_S16_H */
