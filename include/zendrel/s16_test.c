/* Tests of zendrel/s16.h, built as C99 and, through s16_test.cpp, as C++; with ZS16_EXTERN against
 * s16_implementation_test.c; as on a C library without uintptr_t; and big-endian. Every buffer is
 * opened from a heap block that ends where the buffer ends, so AddressSanitizer catches any read
 * past it. */
#ifdef ZS16_TEST_WITHOUT_UINTPTR
#include <stdint.h>
#undef UINTPTR_MAX /* as where <stdint.h> has no uintptr_t, which C99 allows */
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zendrel/s16.h"

static int failures = 0;
static const char* test_case = "";

#define CHECK(cond) check((cond), #cond, __LINE__)

static void check(int ok, const char* what, int line) {
  if (ok) return;
  fprintf(stderr, "s16_test.c:%d: %s%s%s\n", line, test_case, *test_case ? ": " : "", what);
  ++failures;
}

/* A buffer of exactly `size` bytes at the end of its own heap block, `shift` bytes past the start
 * of the block (heap blocks start at addresses divisible by 8). */
typedef struct heap_bytes {
  uint8_t* block;
  uint8_t* data;
} heap_bytes;

static heap_bytes heap_copy(const uint8_t* bytes, size_t size, size_t shift) {
  heap_bytes copy;
  if (size > PTRDIFF_MAX - 4) abort(); /* no object is larger */
  copy.block = (uint8_t*)malloc(size + shift);
  if (copy.block == NULL && size + shift != 0) abort();
  copy.data = copy.block + shift;
  if (size > 0) memcpy(copy.data, bytes, size);
  return copy;
}

/* The file from README's example, in both encodings: a 2 x 1 image and a 1 x 2 image. */
static const uint8_t example565[30] = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x16, 0x00, 0x00, 0x00,
                                       0x02, 0x00, 0x01, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x01, 0x00,
                                       0x02, 0x00, 0xFF, 0xFF, 0x41, 0x10, 0x00, 0x00, 0xFF, 0xFF};
static const uint8_t example555[30] = {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x16, 0x00, 0x00, 0x00,
                                       0x02, 0x00, 0x01, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x01, 0x00,
                                       0x02, 0x00, 0xFF, 0x7F, 0x21, 0x08, 0x00, 0x00, 0xFF, 0x7F};

/* Opens a heap copy of bytes[0 .. size-1] with a zs16_file that held the example before, and
 * frees it again: the check of a damaged buffer. */
static zs16_result open_copy(const uint8_t* bytes, size_t size) {
  zs16_file file;
  zs16_open(&file, example565, 30);
  heap_bytes copy = heap_copy(bytes, size, 0);
  const zs16_result result = zs16_open(&file, copy.data, size);
  if (result != ZS16_OK) CHECK(file.count == 0 && file.data == NULL && file.format == 0);
  free(copy.block);
  return result;
}

static void put_le16(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}

static void put_le32(uint8_t* p, uint32_t v) {
  put_le16(p, v);
  put_le16(p + 2, v >> 16);
}

/* The value build_file gives pixel i of a file, counting over all its images; its two bytes
 * differ, so a swapped byte order shows. */
static uint16_t pixel_value(uint32_t i) { return (uint16_t)(0x8001u + 0x0102u * i); }

/* A sound RGB565 file of `count` images, image k being dims[2k] x dims[2k + 1], in a heap block of
 * exactly its *size bytes. */
static uint8_t* build_file(uint32_t count, const uint16_t* dims, size_t* size) {
  uint32_t offset = 6 + 8 * count;
  uint32_t pixels = 0;
  for (uint32_t k = 0; k < count; ++k) pixels += (uint32_t)dims[2 * k] * dims[2 * k + 1];
  *size = offset + 2 * (size_t)pixels;
  uint8_t* file = (uint8_t*)malloc(*size);
  if (file == NULL) abort();
  put_le32(file, 1);
  put_le16(file + 4, count);
  for (uint32_t k = 0; k < count; ++k) {
    put_le32(file + 6 + 8 * k, offset);
    put_le16(file + 10 + 8 * k, dims[2 * k]);
    put_le16(file + 12 + 8 * k, dims[2 * k + 1]);
    offset += 2 * (uint32_t)dims[2 * k] * dims[2 * k + 1];
  }
  for (uint32_t i = 0; i < pixels; ++i) put_le16(file + 6 + 8 * count + 2 * i, pixel_value(i));
  return file;
}

/* Whether the reader hands out pixels in place: on a little-endian host that has uintptr_t. */
static int in_place_possible(void) {
  const uint16_t one = 1;
  uint8_t first;
  memcpy(&first, &one, 1);
#ifdef UINTPTR_MAX
  return first == 1;
#else
  return 0;
#endif
}

/* Image `index` of `file` must be width x height in the file's format with these values, read by
 * position and, where the host and address allow, in place (copied out, as DMA would, since the
 * bytes are no uint16_t objects). */
static void check_image(const zs16_file* file, uint32_t index, uint16_t width, uint16_t height,
                        const uint16_t* values, int in_place) {
  zs16_image image;
  CHECK(zs16_image_at(file, index, &image) == ZS16_OK);
  CHECK(image.width == width && image.height == height && image.format == file->format);
  const uint16_t* pixels = zs16_in_place(&image);
  CHECK((pixels != NULL) == in_place);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint16_t value = 0;
      CHECK(zs16_pixel_at(&image, x, y, &value) == ZS16_OK);
      CHECK(value == values[y * width + x]);
      if (pixels == NULL) continue;
      memcpy(&value, pixels + y * width + x, sizeof value);
      CHECK(value == values[y * width + x]);
    }
  }
}

static void test_worked_example(void) {
  static const struct {
    const char* name;
    const uint8_t* bytes;
    uint16_t format;
    uint16_t values[4];
  } encodings[] = {{"565", example565, 565, {0xFFFF, 0x1041, 0x0000, 0xFFFF}},
                   {"555", example555, 555, {0x7FFF, 0x0821, 0x0000, 0x7FFF}}};
  for (size_t e = 0; e < 2; ++e) {
    for (size_t odd = 0; odd < 2; ++odd) {
      char name[40];
      snprintf(name, sizeof name, "%s example at an %s address", encodings[e].name,
               odd ? "odd" : "even");
      test_case = name;
      heap_bytes copy = heap_copy(encodings[e].bytes, 30, odd);
      zs16_file file;
      CHECK(zs16_open(&file, copy.data, 30) == ZS16_OK);
      CHECK(file.count == 2 && file.format == encodings[e].format);
      const int in_place = !odd && in_place_possible();
      check_image(&file, 0, 2, 1, encodings[e].values, in_place);
      check_image(&file, 1, 1, 2, encodings[e].values + 2, in_place);
      free(copy.block);
    }
  }
}

/* Pixels and runs of pixels of the example's 2 x 1 image that are not wholly inside it: a run
 * outside writes nothing. */
static void test_outside(void) {
  static const uint32_t outside[][2] = {{2, 0}, {0, 1}, {65536, 0}, {0, 65537}, {0xFFFFFFFF, 0}};
  static const uint32_t runs[][3] = {{0, 0, 3}, {1, 0, 2}, {0, 0, 0xFFFFFFFF}, {1, 0, 0xFFFFFFFF},
                                     {2, 0, 0}, {0, 1, 0}, {0xFFFFFFFF, 0, 1}};
  test_case = "outside";
  zs16_file file;
  zs16_image image;
  CHECK(zs16_open(&file, example565, 30) == ZS16_OK);
  CHECK(zs16_image_at(&file, 0, &image) == ZS16_OK);
  for (size_t i = 0; i < sizeof outside / sizeof outside[0]; ++i) {
    uint16_t value = 0xABCD;
    CHECK(zs16_pixel_at(&image, outside[i][0], outside[i][1], &value) == ZS16_OUTSIDE);
    CHECK(value == 0);
  }
  for (size_t i = 0; i < sizeof runs / sizeof runs[0]; ++i) {
    uint8_t into[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    CHECK(zs16_copy_pixels(&image, runs[i][0], runs[i][1], runs[i][2], ZS16_HIGH_BYTE_FIRST,
                           into) == ZS16_OUTSIDE);
    for (size_t k = 0; k < sizeof into; ++k) CHECK(into[k] == 0xEE);
  }
  CHECK(zs16_image_at(&file, 2, &image) == ZS16_NO_IMAGE);
  CHECK(image.bytes == NULL && image.width == 0 && image.height == 0 && image.format == 0);
  CHECK(zs16_image_at(&file, 0x10000, &image) == ZS16_NO_IMAGE);
}

/* The bytes zs16_copy_pixels must give for `value` in `order`. */
static void ordered(uint16_t value, zs16_order order, uint8_t bytes[2]) {
  if (order == ZS16_HOST_ORDER) {
    memcpy(bytes, &value, 2);
    return;
  }
  bytes[order == ZS16_HIGH_BYTE_FIRST] = (uint8_t)value;
  bytes[order != ZS16_HIGH_BYTE_FIRST] = (uint8_t)(value >> 8);
}

/* Every run of every image of a file, the file at each of 4 shifts from an address divisible by
 * 4, copied in each order to each of 4 shifts, against zs16_pixel_at: whole words and single
 * pixels, at the start and the end of a run, in both directions of each byte order. The bytes
 * around a run stay as they were. */
static void test_copy_pixels(void) {
  static const uint16_t dims[] = {7, 5, 1, 3, 2, 2, 4, 0};
  static const zs16_order orders[] = {ZS16_LOW_BYTE_FIRST, ZS16_HIGH_BYTE_FIRST, ZS16_HOST_ORDER};
  enum { MOST = 7 * 5, GUARD = 0xEE };
  test_case = "copy pixels";
  size_t size = 0;
  uint8_t* bytes = build_file(4, dims, &size);
  for (size_t shift = 0; shift < 4; ++shift) {
    heap_bytes copy = heap_copy(bytes, size, shift);
    zs16_file file;
    CHECK(zs16_open(&file, copy.data, size) == ZS16_OK);
    for (uint32_t k = 0; k < file.count; ++k) {
      zs16_image image;
      CHECK(zs16_image_at(&file, k, &image) == ZS16_OK);
      const uint32_t pixels = (uint32_t)image.width * image.height;
      for (size_t o = 0; o < 3; ++o) {
        for (uint32_t first = 0; first < pixels; ++first) {
          for (uint32_t count = 0; first + count <= pixels; ++count) {
            for (size_t at = 0; at < 4; ++at) {
              uint32_t into[(2 * MOST + 8) / 4];
              uint8_t* run = (uint8_t*)into + at;
              memset(into, GUARD, sizeof into);
              CHECK(zs16_copy_pixels(&image, first % image.width, first / image.width, count,
                                     orders[o], run) == ZS16_OK);
              for (uint32_t i = 0; i < count; ++i) {
                uint16_t value = 0;
                uint8_t expected[2];
                zs16_pixel_at(&image, (first + i) % image.width, (first + i) / image.width, &value);
                ordered(value, orders[o], expected);
                CHECK(run[2 * i] == expected[0] && run[2 * i + 1] == expected[1]);
              }
              for (size_t b = 0; b < sizeof into; ++b) {
                const uint8_t* all = (const uint8_t*)into;
                if (all + b < run || all + b >= run + 2 * count) CHECK(all[b] == GUARD);
              }
            }
          }
        }
      }
    }
    free(copy.block);
  }
  free(bytes);
}

/* Every byte of the example that a check reads, changed at the first and the last byte it can be
 * caught at; a failed open must leave no images behind. */
static void test_damaged_bytes(void) {
  enum { NO_CHANGE = 99 };
  static const struct {
    const char* what;
    size_t size;
    size_t at;
    uint8_t byte;
    zs16_result expected;
  } cases[] = {
      {"flag 2", 30, 0, 0x02, ZS16_BAD_FLAG},
      {"flag with its last byte set", 30, 3, 0x80, ZS16_BAD_FLAG},
      {"flag checked before the table", 6, 0, 0x02, ZS16_BAD_FLAG},
      {"count 258 in its last byte", 30, 5, 0x01, ZS16_TABLE_CUT},
      {"first entry's offset, first byte", 30, 6, 0x17, ZS16_BAD_OFFSET},
      {"first entry's offset, last byte", 30, 9, 0x01, ZS16_BAD_OFFSET},
      {"first image 3 wide: the next offset is off", 30, 10, 0x03, ZS16_BAD_OFFSET},
      {"last entry's offset, first byte", 30, 14, 0x1C, ZS16_BAD_OFFSET},
      {"last entry's offset, last byte", 30, 17, 0x01, ZS16_BAD_OFFSET},
      {"last image 1 x 3", 30, 20, 0x03, ZS16_BAD_LENGTH},
      {"last image 1 x 258", 30, 21, 0x01, ZS16_BAD_LENGTH},
      {"last image 0 x 2", 30, 18, 0x00, ZS16_BAD_LENGTH},
      {"one byte past the last pixel", 31, NO_CHANGE, 0, ZS16_BAD_LENGTH},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t bytes[31] = {0};
    memcpy(bytes, example565, 30);
    if (cases[i].at != NO_CHANGE) bytes[cases[i].at] = cases[i].byte;
    test_case = cases[i].what;
    CHECK(open_copy(bytes, cases[i].size) == cases[i].expected);
  }
}

/* The example cut after every byte: the first check whose bytes are missing fails. */
static void test_cut_example(void) {
  test_case = "cut";
  for (size_t size = 0; size < 30; ++size) {
    const zs16_result expected = size < 6    ? ZS16_TOO_SHORT
                                 : size < 22 ? ZS16_TABLE_CUT
                                             : ZS16_BAD_LENGTH;
    CHECK(open_copy(example565, size) == expected);
  }
  zs16_file file;
  CHECK(zs16_open(&file, NULL, 30) == ZS16_TOO_SHORT);
}

/* Header tables whose sums pass 2^32: a reader that adds in 32 bits takes these for sound. */
static void test_sums_past_32_bits(void) {
  static const struct {
    const char* what;
    uint32_t count;
    uint32_t offsets[4];
    uint16_t side;
    zs16_result expected;
  } cases[] = {
      {"2 images of 32768 x 32768, 2P = 2^32", 2, {22, 22 + 0x80000000u}, 32768, ZS16_BAD_LENGTH},
      {"4 images of 32768 x 32768, the third 2^32 on",
       4,
       {38, 38 + 0x80000000u, 38, 38 + 0x80000000u},
       32768,
       ZS16_BAD_OFFSET},
      {"1 image of 65535 x 65535", 1, {14}, 65535, ZS16_BAD_LENGTH},
      {"2 images of 65535 x 65535, the second where 2 x w x h in 32 bits puts it",
       2,
       {22, 22 + 0xFFFC0002u},
       65535,
       ZS16_BAD_OFFSET},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    uint8_t bytes[38];
    put_le32(bytes, 1);
    put_le16(bytes + 4, cases[i].count);
    for (uint32_t k = 0; k < cases[i].count; ++k) {
      put_le32(bytes + 6 + 8 * k, cases[i].offsets[k]);
      put_le16(bytes + 10 + 8 * k, cases[i].side);
      put_le16(bytes + 12 + 8 * k, cases[i].side);
    }
    test_case = cases[i].what;
    CHECK(open_copy(bytes, 6 + 8 * cases[i].count) == cases[i].expected);
  }
}

/* Images of 0 x 3 and 4 x 0 around one of 3 x 2; the last starts where the file ends. */
static void test_images_without_pixels(void) {
  static const uint16_t dims[] = {0, 3, 3, 2, 4, 0};
  static const uint16_t values[] = {0x8001, 0x8103, 0x8205, 0x8307, 0x8409, 0x850B};
  test_case = "images without pixels";
  size_t size = 0;
  uint8_t* bytes = build_file(3, dims, &size);
  zs16_file file;
  zs16_image image;
  uint16_t value = 0;
  CHECK(zs16_open(&file, bytes, size) == ZS16_OK);
  CHECK(zs16_image_at(&file, 0, &image) == ZS16_OK);
  CHECK(zs16_pixel_at(&image, 0, 0, &value) == ZS16_OUTSIDE);
  check_image(&file, 1, 3, 2, values, in_place_possible());
  CHECK(zs16_image_at(&file, 2, &image) == ZS16_OK);
  CHECK(image.bytes == bytes + size && image.width == 4 && image.height == 0);
  CHECK(zs16_pixel_at(&image, 0, 0, &value) == ZS16_OUTSIDE);
  free(bytes);

  static const uint8_t no_images[6] = {0x01, 0, 0, 0, 0, 0};
  CHECK(zs16_open(&file, no_images, 6) == ZS16_OK);
  CHECK(file.count == 0 && zs16_image_at(&file, 0, &image) == ZS16_NO_IMAGE);
}

/* 65535 images of 1 x 1; then its last entry's offset one off, and its table one byte short. */
static void test_largest_count(void) {
  test_case = "65535 images";
  uint16_t* dims = (uint16_t*)malloc(2 * 65535 * sizeof(uint16_t));
  if (dims == NULL) abort();
  for (size_t i = 0; i < 2 * 65535; ++i) dims[i] = 1;
  size_t size = 0;
  uint8_t* bytes = build_file(65535, dims, &size);
  zs16_file file;
  zs16_image image;
  uint16_t value = 0;
  CHECK(zs16_open(&file, bytes, size) == ZS16_OK);
  CHECK(file.count == 65535);
  CHECK(zs16_image_at(&file, 65534, &image) == ZS16_OK);
  CHECK(zs16_pixel_at(&image, 0, 0, &value) == ZS16_OK && value == pixel_value(65534));
  CHECK(zs16_image_at(&file, 65535, &image) == ZS16_NO_IMAGE);
  CHECK(open_copy(bytes, 6 + 8 * 65535 - 1) == ZS16_TABLE_CUT);
  bytes[6 + 8 * 65534 + 3] ^= 0x01;
  CHECK(open_copy(bytes, size) == ZS16_BAD_OFFSET);
  free(bytes);
  free(dims);
}

/* A buffer in memory changed after zs16_open: image entries whose pixels would lie past its end
 * are refused, and the others still read. */
static void test_buffer_changed_after_open(void) {
  static const struct {
    const char* what;
    size_t at;
    uint8_t byte;
  } changes[] = {{"last image 1 x 3", 20, 0x03},
                 {"last offset 0xFF00001A", 17, 0xFF},
                 {"last offset 28", 14, 0x1C},
                 {"last offset 31", 14, 0x1F}};
  for (size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
    heap_bytes copy = heap_copy(example565, 30, 0);
    zs16_file file;
    zs16_image image;
    test_case = changes[i].what;
    CHECK(zs16_open(&file, copy.data, 30) == ZS16_OK);
    copy.data[changes[i].at] = changes[i].byte;
    CHECK(zs16_image_at(&file, 1, &image) == ZS16_BAD_OFFSET);
    CHECK(image.bytes == NULL && image.width == 0 && image.height == 0);
    CHECK(zs16_image_at(&file, 0, &image) == ZS16_OK);
    free(copy.block);
  }
}

static void test_result_names(void) {
  test_case = "result names";
  for (int a = ZS16_OK; a <= ZS16_OUTSIDE; ++a) {
    const char* name = zs16_result_name((zs16_result)a);
    CHECK(name != NULL && *name != '\0' && strcmp(name, "unknown result code") != 0);
    for (int b = ZS16_OK; b < a; ++b) CHECK(strcmp(name, zs16_result_name((zs16_result)b)) != 0);
  }
#ifndef __cplusplus /* a C enum holds any int; in C++ one past its codes is undefined */
  CHECK(strcmp(zs16_result_name((zs16_result)(ZS16_OUTSIDE + 1)), "unknown result code") == 0);
#endif
}

int main(void) {
  test_worked_example();
  test_outside();
  test_copy_pixels();
  test_damaged_bytes();
  test_cut_example();
  test_sums_past_32_bits();
  test_images_without_pixels();
  test_largest_count();
  test_buffer_changed_after_open();
  test_result_names();
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  return failures != 0;
}
