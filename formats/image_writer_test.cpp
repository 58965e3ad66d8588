// Planning and writing image files.
#include "formats/image_writer.h"

#include <gtest/gtest.h>

#include "colour/palette.h"
#include "formats/image_format.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

using Indices = std::vector<std::uint8_t>;

// Writes the file with every image's indices in one flat list, image after image, and checks that
// the size the sink was told to reserve matches the bytes that arrived.
std::string write(const std::vector<ImageHeader>& headers, const Indices& indices,
                  PixelFormat format) {
  MemorySink out;
  EXPECT_TRUE(writeImageFile(out, headers, indices, format).isOk());
  EXPECT_EQ(out.reserved(), out.bytes().size());  // said at first
  return out.bytes();
}

// The same with the indices held image by image, the first `split` in the
// first image, the rest in the second.
std::string writeImages(const std::vector<ImageHeader>& headers, const Indices& indices,
                        std::size_t split, PixelFormat format) {
  // Both images carry width and height 0 and only their index lists matter, so the output can
  // match the flat-list call only if the sizes come from the headers.
  const auto middle = indices.begin() + static_cast<std::ptrdiff_t>(split);
  const std::vector<IndexedImage> images = {{0, 0, Indices(indices.begin(), middle)},
                                            {0, 0, Indices(middle, indices.end())}};
  MemorySink out;
  EXPECT_TRUE(writeImageFile(out, headers, images, format).isOk());
  EXPECT_EQ(out.reserved(), out.bytes().size());
  return out.bytes();
}

// Takes `room` bytes, then fails every write; counts the writes it is asked for.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
  // Counts every call, the failing one too, so a test can tell whether anything was handed over
  // after the first failure; a write of 0 bytes always succeeds.
  Status write(const void* /*data*/, std::size_t size) override {
    ++writes;
    if (size > room_) return Status::ioError("No space left on device");
    room_ -= size;
    return Status::ok();
  }
  int writes = 0;

 private:
  std::size_t room_;
};

TEST(ImageWriterTest, NoImages) {
  // Both formats give a 6-byte preamble and nothing else, and the two files differ only in their
  // first byte.
  EXPECT_EQ(write({}, {}, PixelFormat::Rgb565), std::string("\x01\0\0\0\0\0", 6));
  EXPECT_EQ(write({}, {}, PixelFormat::Rgb555), std::string(6, '\0'));
}

TEST(ImageWriterTest, TwoImageExampleInBothFormats) {
  const std::vector<ImageHeader> headers = {{22, 2, 1}, {26, 1, 2}};
  const Indices indices = {1, 11, 0, 1};
  EXPECT_EQ(write(headers, indices, PixelFormat::Rgb565), testing::twoImageFile565());
  EXPECT_EQ(write(headers, indices, PixelFormat::Rgb555), testing::twoImageFile555());
  EXPECT_EQ(writeImages(headers, indices, 2, PixelFormat::Rgb565), testing::twoImageFile565());
  EXPECT_EQ(writeImages(headers, indices, 2, PixelFormat::Rgb555), testing::twoImageFile555());
}

TEST(ImageWriterTest, EveryIndexBecomesItsOwnEntry) {
  Indices indices(256);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i);
  // One 16 × 16 image holds all 256 indices; its table ends at 6 + 8 = 14, the offset given, and
  // each pixel then takes 2 bytes, low byte first.
  const std::vector<ImageHeader> headers = {{14, 16, 16}};
  for (const PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Rgb555}) {
    const std::string file = write(headers, indices, format);
    // Splitting the indices at 100, across two held images while the headers name one, must not
    // change a byte: the writer follows the headers, not the split.
    ASSERT_EQ(file, writeImages(headers, indices, 100, format));
    ASSERT_EQ(file.size(), 14u + 2 * 256);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const auto lo = static_cast<unsigned char>(file[14 + 2 * i]);
      const auto hi = static_cast<unsigned char>(file[14 + 2 * i + 1]);
      EXPECT_EQ(lo | hi << 8, paletteOf(format)[i]) << "index " << i;
    }
  }
}

TEST(ImageWriterTest, FieldsAreWrittenUnchangedLowByteFirst) {
  const std::string file =
      write({{22, 40000, 1}, {80022, 0, 65535}}, {13, 83}, PixelFormat::Rgb565);
  // A 6-byte preamble, two 8-byte entries and two 2-byte pixels; the header fields, offset 80022
  // included, are copied as given, not recomputed.
  ASSERT_EQ(file.size(), 6u + 16 + 4);
  EXPECT_EQ(file.substr(6, 8), std::string("\x16\x00\x00\x00\x40\x9C\x01\x00", 8));
  EXPECT_EQ(file.substr(14, 8), std::string("\x96\x38\x01\x00\x00\x00\xFF\xFF", 8));
  EXPECT_EQ(file.substr(22), std::string("\x42\x19\x0D\x5C", 4));
}

TEST(ImageWriterTest, LargestTableAndManyBlocksOfPixels) {
  // 65535 entries, the most a 16-bit count allows, end the table at 6 + 8 × 65535 = 524286; only
  // the last image has pixels, 700 × 100 = 70000 of them, 140000 bytes, more than two 64 KiB
  // blocks.
  std::vector<ImageHeader> headers(65535, ImageHeader{524286, 0, 0});
  headers.back() = {524286, 700, 100};
  Indices indices(70000);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = (i * 7919) & 0xFF;
  const std::string file = write(headers, indices, PixelFormat::Rgb565);
  ASSERT_EQ(file.size(), 524286u + 2 * 70000);
  // Bytes 4 to 9 hold the count 65535 and then the first entry's offset 524286, low byte first.
  EXPECT_EQ(file.substr(4, 6), std::string("\xFF\xFF\xFE\xFF\x07\x00", 6));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const auto lo = static_cast<unsigned char>(file[524286 + 2 * i]);
    const auto hi = static_cast<unsigned char>(file[524286 + 2 * i + 1]);
    ASSERT_EQ(lo | hi << 8, palette565[indices[i]]) << "pixel " << i;
  }
}

// A write that fails ends the file: the failure comes back, and nothing more
// is handed to the sink after it.
TEST(ImageWriterTest, FirstFailureOfTheSinkIsReturned) {
  // 500 × 200 = 100000 pixels make 14 + 200000 = 200014 bytes: three full 64 KiB blocks and a last
  // one of 3406 bytes.
  const Indices indices(100000, 12);
  const std::vector<ImageHeader> headers = {{14, 500, 200}};
  struct Case {
    std::size_t room;
    int writes;  // of 64 KiB blocks, the last one failed
  };
  // Room of 0 or 65535 fails the first block; 65536 takes one block and fails the second; 196608 =
  // 3 × 65536 takes three and fails the last, partial one.
  for (const Case& c : {Case{0, 1}, Case{65535, 1}, Case{65536, 2}, Case{196608, 4}}) {
    FullSink sink(c.room);
    const Status status = writeImageFile(sink, headers, indices, PixelFormat::Rgb565);
    EXPECT_EQ(status.code(), Status::Code::IoError) << c.room;
    EXPECT_EQ(status.detail(), "No space left on device");
    EXPECT_EQ(sink.writes, c.writes) << c.room;
  }
}

TEST(ImageWriterTest, PlanGivesEachImageItsPlaceInTheImageFile) {
  struct Case {
    std::vector<ImageHeader> sprite;
    std::vector<std::uint32_t> offsets;
    std::uint64_t pixels;
  };
  // Second case: two entries end the table at 6 + 16 = 22, the 3 × 2 image takes 12 bytes so the
  // next starts at 34, and 6 + 20 = 26 pixels in all; the offsets passed in are ignored. Third
  // case: an image of no pixels starts where the next one does.
  const Case cases[] = {
      {{}, {}, 0},
      {{{99, 3, 2}, {5, 4, 5}}, {22, 34}, 26},
      {{{0, 2, 2}, {0, 0, 7}, {0, 1, 1}}, {30, 38, 38}, 5},
  };
  for (const Case& c : cases) {
    std::vector<ImageHeader> headers;
    std::uint64_t pixelCount = 0;
    ASSERT_TRUE(planImageHeaders(c.sprite, headers, pixelCount).isOk());
    ASSERT_EQ(headers.size(), c.sprite.size());
    for (std::size_t k = 0; k < headers.size(); ++k) {
      EXPECT_EQ(headers[k].offset, c.offsets[k]);
      EXPECT_EQ(headers[k].width, c.sprite[k].width);
      EXPECT_EQ(headers[k].height, c.sprite[k].height);
    }
    EXPECT_EQ(pixelCount, c.pixels);
  }
}

// Offsets are even, so the last one the format can hold is 4,294,967,294.
TEST(ImageWriterTest, PlanRefusesOffsetsPast32Bits) {
  std::vector<ImageHeader> headers;
  std::uint64_t pixelCount = 0;
  // Table end 6 + 24 = 30, plus 65535 × 32768 × 2 = 4294901760 and 32752 × 2 = 65504, puts image 2
  // at 4294967294; one more pixel in image 1 moves it 2 bytes further, to 4294967296.
  ASSERT_TRUE(
      planImageHeaders({{0, 65535, 32768}, {0, 32752, 1}, {0, 0, 0}}, headers, pixelCount).isOk());
  EXPECT_EQ(headers[2].offset, 4294967294u);

  const Status status =
      planImageHeaders({{0, 65535, 32768}, {0, 32753, 1}, {0, 0, 0}}, headers, pixelCount);
  EXPECT_EQ(status.code(), Status::Code::TooLarge);
  EXPECT_EQ(status.detail(),
            "image 2 would start at byte 4294967296, past the last offset an image file can "
            "hold (4294967295)");
}

}  // namespace
}  // namespace zendrel
