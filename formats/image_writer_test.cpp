// Planning and writing image files.
#include "formats/image_writer.h"

#include <gtest/gtest.h>

#include "formats/image_format.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

std::string write(const std::vector<ImageHeader>& headers, const PixelList& pixels,
                  PixelFormat format) {
  MemorySink out;
  EXPECT_TRUE(writeImageFile(out, headers, pixels, format).isOk());
  return out.bytes();
}

// Takes `room` bytes, then fails every write; counts the writes it is asked for.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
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
  EXPECT_EQ(write({}, {}, PixelFormat::Rgb565), std::string("\x01\0\0\0\0\0", 6));
  EXPECT_EQ(write({}, {}, PixelFormat::Rgb555), std::string(6, '\0'));
}

TEST(ImageWriterTest, TwoImageExampleInBothFormats) {
  const std::vector<ImageHeader> headers = {{22, 2, 1}, {26, 1, 2}};
  EXPECT_EQ(write(headers, {0xFFFF, 0x1041, 0x0000, 0xFFFF}, PixelFormat::Rgb565),
            testing::twoImageFile565());
  EXPECT_EQ(write(headers, {0x7FFF, 0x0821, 0x0000, 0x7FFF}, PixelFormat::Rgb555),
            testing::twoImageFile555());
}

TEST(ImageWriterTest, FieldsAreWrittenUnchangedLowByteFirst) {
  const std::string file =
      write({{22, 40000, 1}, {80022, 0, 65535}}, {0x190A, 0x5C0D}, PixelFormat::Rgb565);
  ASSERT_EQ(file.size(), 6u + 16 + 4);
  EXPECT_EQ(file.substr(6, 8), std::string("\x16\x00\x00\x00\x40\x9C\x01\x00", 8));
  EXPECT_EQ(file.substr(14, 8), std::string("\x96\x38\x01\x00\x00\x00\xFF\xFF", 8));
  EXPECT_EQ(file.substr(22), std::string("\x0A\x19\x0D\x5C", 4));
}

TEST(ImageWriterTest, LargestTableAndManyBlocksOfPixels) {
  std::vector<ImageHeader> headers(65535, ImageHeader{524286, 0, 0});
  headers.back() = {524286, 700, 100};
  PixelList pixels(70000);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 7919) & 0xFFFF;
  const std::string file = write(headers, pixels, PixelFormat::Rgb565);
  ASSERT_EQ(file.size(), 524286u + 2 * 70000);
  EXPECT_EQ(file.substr(4, 6), std::string("\xFF\xFF\xFE\xFF\x07\x00", 6));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto lo = static_cast<unsigned char>(file[524286 + 2 * i]);
    const auto hi = static_cast<unsigned char>(file[524286 + 2 * i + 1]);
    ASSERT_EQ(lo | hi << 8, pixels[i]) << "pixel " << i;
  }
}

// A write that fails ends the file: the failure comes back, and nothing more
// is handed to the sink after it.
TEST(ImageWriterTest, FirstFailureOfTheSinkIsReturned) {
  PixelList pixels(100000, 0x1234);
  const std::vector<ImageHeader> headers = {{14, 500, 200}};
  struct Case {
    std::size_t room;
    int writes;  // of 64 KiB blocks, the last one failed
  };
  for (const Case& c : {Case{0, 1}, Case{65535, 1}, Case{65536, 2}, Case{196608, 4}}) {
    FullSink sink(c.room);
    const Status status = writeImageFile(sink, headers, pixels, PixelFormat::Rgb565);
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
