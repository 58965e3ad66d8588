/* zendrel/s16.h: reads an image file (.s16) held in flash or in a buffer, for firmware.
 * Plain C99 that also compiles as C++; needs only <stdint.h> and <stddef.h>, allocates nothing,
 * calls no library function, reads no byte outside the buffer it is given and works on any byte
 * order and alignment.
 *
 * Header-only by default: every function is `static inline`, so include the header wherever it is
 * needed, with nothing else to build or link. To keep a single copy of the code in a program whose
 * files call the reader from many places, define ZS16_EXTERN in every file (-DZS16_EXTERN) and, in
 * exactly one file, ZS16_IMPLEMENTATION before the #include: that file defines the functions, the
 * others see their declarations.
 *
 *   zs16_file file;
 *   zs16_image image;
 *   if (zs16_open(&file, data, size) == ZS16_OK && zs16_image_at(&file, 0, &image) == ZS16_OK) {
 *     uint16_t value;
 *     zs16_pixel_at(&image, x, y, &value);  // ZS16_OUTSIDE, and 0, for a pixel outside the image
 *     zs16_copy_pixels(&image, 0, y, image.width, ZS16_HIGH_BYTE_FIRST, row);  // one row, for SPI
 *   }
 */
#ifndef ZENDREL_S16_H
#define ZENDREL_S16_H

#include <stddef.h>
#include <stdint.h>

/* The version of zendrel this reader belongs to. */
#define ZS16_VERSION_MAJOR 0
#define ZS16_VERSION_MINOR 3

/* How the functions are declared, and whether this file defines them (see above). */
#if defined(ZS16_IMPLEMENTATION)
#define ZS16_API
#define ZS16_INTERNAL_DEFINE 1
#elif defined(ZS16_EXTERN)
#define ZS16_API extern
#define ZS16_INTERNAL_DEFINE 0
#else
#define ZS16_API static inline
#define ZS16_INTERNAL_DEFINE 1
#endif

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
  ZS16_OUTSIDE     /* a pixel, or a run of pixels, not wholly inside the image */
} zs16_result;

/* The order of each pixel's two bytes in a buffer that zs16_copy_pixels fills. */
typedef enum zs16_order {
  ZS16_LOW_BYTE_FIRST,  /* as the file holds them (little-endian) */
  ZS16_HIGH_BYTE_FIRST, /* as most display controllers take them over SPI (big-endian) */
  ZS16_HOST_ORDER       /* uint16_t values, as this device stores them */
} zs16_order;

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
  uint16_t format; /* 565 or 555, the file's format */
} zs16_image;

/* Opens the image file in data[0 .. size-1], which must stay unchanged while file is in use.
 * Checks, in this order: at least 6 bytes (ZS16_TOO_SHORT; a NULL data counts as no bytes), the
 * format flag (ZS16_BAD_FLAG), the whole header table (ZS16_TABLE_CUT), every entry's offset
 * (ZS16_BAD_OFFSET), the exact length (ZS16_BAD_LENGTH). Any failure leaves *file with no images.
 * Reads the whole header table: O(N). */
ZS16_API zs16_result zs16_open(zs16_file* file, const void* data, size_t size);

/* Gives in *image image number index (from 0) of an opened file; ZS16_NO_IMAGE when index is not
 * below file->count. Should the buffer have changed since zs16_open, an entry whose pixels would
 * lie past its end gives ZS16_BAD_OFFSET. On failure *image has no pixels. */
ZS16_API zs16_result zs16_image_at(const zs16_file* file, uint32_t index, zs16_image* image);

/* Gives in *value the pixel in column x, row y (from the top left, from 0) of an image from
 * zs16_image_at; ZS16_OUTSIDE and a *value of 0 when x >= width or y >= height. */
ZS16_API zs16_result zs16_pixel_at(const zs16_image* image, uint32_t x, uint32_t y,
                                   uint16_t* value);

/* Copies `count` pixels of the image, from column x of row y on in reading order (past the end of
 * a row into the next), into `into`, 2 bytes each in `order`: a row is (0, y, width), the whole
 * image (0, 0, width x height). ZS16_OUTSIDE, with nothing written, when (x, y) is outside the
 * image or the run passes its last pixel. Either buffer may have any alignment; where both have
 * the same one (modulo 4), gcc and clang builds move whole 32-bit words. */
ZS16_API zs16_result zs16_copy_pixels(const zs16_image* image, uint32_t x, uint32_t y,
                                      uint32_t count, zs16_order order, void* into);

/* The image's width x height values in place, for DMA to a display that takes the file's byte
 * order, when the host is little-endian and the values lie at an even address; NULL otherwise
 * (and where <stdint.h> has no uintptr_t). All images of a file lie at even offsets, so a buffer
 * at an even address suits them all. The bytes are no uint16_t objects: C and C++ let only DMA,
 * memcpy (or code built with -fno-strict-aliasing) read them through this pointer; the processor
 * reads pixels with zs16_pixel_at or zs16_copy_pixels. */
ZS16_API const uint16_t* zs16_in_place(const zs16_image* image);

/* A short English phrase for a result code, such as "header table runs past the end". */
ZS16_API const char* zs16_result_name(zs16_result result);

#if ZS16_INTERNAL_DEFINE

/* The helpers below are the reader's own, not for callers; they may change at any time. */

/* The little-endian 16-bit value at p. (Shifts are unsigned: an int may be 16 bits wide.) */
static inline uint16_t zs16_internal_le16(const uint8_t* p) {
  return (uint16_t)((unsigned)p[0] | (unsigned)p[1] << 8);
}

/* The little-endian 32-bit value at p. */
static inline uint32_t zs16_internal_le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* 1 when the host stores the low byte of a uint16_t first. Looking at the first byte of a known
 * value is portable C and C++ alike; gcc and clang fold it to a constant from -O1 (and -Os) on. */
static inline int zs16_internal_host_is_little_endian(void) {
  const uint16_t probe = 1;
  return *(const unsigned char*)&probe == 1;
}

/* Field by field, so that no compiler makes a call to memset of it. */
static inline void zs16_internal_close(zs16_file* file) {
  file->data = NULL;
  file->size = 0;
  file->count = 0;
  file->format = 0;
}

static inline void zs16_internal_no_image(zs16_image* image) {
  image->bytes = NULL;
  image->width = 0;
  image->height = 0;
  image->format = 0;
}

/* Checks every header table entry's offset against the running sum of the pixels before it, and
 * gives in *end the length a sound file of these images has: 6 + 8N + 2P, which needs 49 bits. */
static inline zs16_result zs16_internal_check_offsets(const uint8_t* table, uint16_t count,
                                                      uint64_t* end) {
  uint64_t expected = 6 + 8 * (uint64_t)count;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* entry = table + 8 * (size_t)k;
    if (zs16_internal_le32(entry) != expected) return ZS16_BAD_OFFSET;
    expected +=
        2 * (uint64_t)((uint32_t)zs16_internal_le16(entry + 4) * zs16_internal_le16(entry + 6));
  }
  *end = expected;
  return ZS16_OK;
}

/* gcc and clang turn a loop that merely copies into a call to memcpy, which a device without a C
 * library lacks; an empty asm that may change the value copied keeps the loop a loop. */
#if defined(__GNUC__)
#define ZS16_INTERNAL_OPAQUE(value) __asm__("" : "+r"(value))
#else
#define ZS16_INTERNAL_OPAQUE(value) ((void)0)
#endif

/* Whole words are moved only where the compiler may be told that a word aliases the bytes
 * (gcc and clang) and an address can be looked at (uintptr_t). */
#if defined(__GNUC__) && defined(UINTPTR_MAX)
typedef uint32_t __attribute__((__may_alias__)) zs16_internal_word;

/* Copies the pairs of bytes from[0 .. 2*count-1] to `to` a word (two pairs) at a time, each pair
 * swapped when `swap` is 1; both addresses are 4-aligned. */
static inline void zs16_internal_copy_words(const uint8_t* from, uint8_t* to, uint32_t count,
                                            int swap) {
  const zs16_internal_word* in = (const zs16_internal_word*)(const void*)from;
  zs16_internal_word* out = (zs16_internal_word*)(void*)to;
  for (uint32_t n = count / 2; n > 0; --n) {
    uint32_t word = *in++;
    if (swap) word = (word & 0x00FF00FFu) << 8 | (word >> 8 & 0x00FF00FFu);
    ZS16_INTERNAL_OPAQUE(word);
    *out++ = word;
  }
}
#endif

/* Copies count pairs of bytes from `from` to `to`, each pair swapped when `swap` is 1. */
static inline void zs16_internal_copy(const uint8_t* from, uint8_t* to, uint32_t count, int swap) {
#if defined(__GNUC__) && defined(UINTPTR_MAX)
  if ((((uintptr_t)from ^ (uintptr_t)to) & 3u) == 0 && ((uintptr_t)from & 1u) == 0) {
    if (((uintptr_t)from & 2u) != 0 && count > 0) {
      to[0] = from[swap];
      to[1] = from[swap ^ 1];
      from += 2;
      to += 2;
      --count;
    }
    zs16_internal_copy_words(from, to, count, swap);
    from += 2 * (size_t)(count & ~1u);
    to += 2 * (size_t)(count & ~1u);
    count &= 1u;
  }
#endif
  for (; count > 0; --count) {
    uint8_t first = from[swap];
    ZS16_INTERNAL_OPAQUE(first);
    to[0] = first;
    to[1] = from[swap ^ 1];
    from += 2;
    to += 2;
  }
}

/* The functions declared above. */

ZS16_API zs16_result zs16_open(zs16_file* file, const void* data, size_t size) {
  const uint8_t* bytes = (const uint8_t*)data;
  uint64_t end = 0;
  zs16_internal_close(file);
  if (bytes == NULL || size < 6) return ZS16_TOO_SHORT;
  const uint32_t flag = zs16_internal_le32(bytes);
  if (flag > 1) return ZS16_BAD_FLAG;
  const uint16_t count = zs16_internal_le16(bytes + 4);
  if (size < 6 + 8 * (uint32_t)count) return ZS16_TABLE_CUT;
  const zs16_result offsets = zs16_internal_check_offsets(bytes + 6, count, &end);
  if (offsets != ZS16_OK) return offsets;
  if (size != end) return ZS16_BAD_LENGTH;
  file->data = bytes;
  file->size = size;
  file->count = count;
  file->format = (uint16_t)(flag == 1 ? 565 : 555);
  return ZS16_OK;
}

ZS16_API zs16_result zs16_image_at(const zs16_file* file, uint32_t index, zs16_image* image) {
  zs16_internal_no_image(image);
  if (index >= file->count) return ZS16_NO_IMAGE;
  const uint8_t* entry = file->data + 6 + 8 * (size_t)index;
  const uint32_t offset = zs16_internal_le32(entry);
  const uint16_t width = zs16_internal_le16(entry + 4);
  const uint16_t height = zs16_internal_le16(entry + 6);
  if (offset > file->size || (file->size - offset) / 2 < (uint32_t)width * height) {
    return ZS16_BAD_OFFSET;
  }
  image->bytes = file->data + offset;
  image->width = width;
  image->height = height;
  image->format = file->format;
  return ZS16_OK;
}

ZS16_API zs16_result zs16_pixel_at(const zs16_image* image, uint32_t x, uint32_t y,
                                   uint16_t* value) {
  if (x >= image->width || y >= image->height) {
    *value = 0;
    return ZS16_OUTSIDE;
  }
  *value = zs16_internal_le16(image->bytes + 2 * ((size_t)y * image->width + x));
  return ZS16_OK;
}

ZS16_API zs16_result zs16_copy_pixels(const zs16_image* image, uint32_t x, uint32_t y,
                                      uint32_t count, zs16_order order, void* into) {
  if (x >= image->width || y >= image->height) return ZS16_OUTSIDE;
  const uint32_t first = y * image->width + x;
  if (count > (uint32_t)image->width * image->height - first) return ZS16_OUTSIDE;
  const int swap = order == ZS16_HIGH_BYTE_FIRST ||
                   (order == ZS16_HOST_ORDER && !zs16_internal_host_is_little_endian());
  zs16_internal_copy(image->bytes + 2 * (size_t)first, (uint8_t*)into, count, swap);
  return ZS16_OK;
}

ZS16_API const uint16_t* zs16_in_place(const zs16_image* image) {
#if defined(UINTPTR_MAX)
  if (zs16_internal_host_is_little_endian() && ((uintptr_t)image->bytes & 1u) == 0) {
    return (const uint16_t*)(const void*)image->bytes;
  }
#endif
  (void)image;
  return NULL;
}

ZS16_API const char* zs16_result_name(zs16_result result) {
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

#undef ZS16_INTERNAL_OPAQUE
#endif /* ZS16_INTERNAL_DEFINE */

#undef ZS16_API
#undef ZS16_INTERNAL_DEFINE

#ifdef __cplusplus
}
#endif

#endif /* ZENDREL_S16_H */
