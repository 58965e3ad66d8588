// Writing PNG pictures row by row, and libpng's errors.
#include "png/png_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

#include "tests/support/png_pixels.h"

namespace zendrel {
namespace {

TEST(PngWriterTest, RowsComeBackAsWritten) {
  const std::uint8_t rows[2][9] = {{0, 0, 0, 255, 255, 255, 1, 2, 3},
                                   {255, 0, 0, 0, 255, 0, 0, 0, 255}};
  MemorySink out;
  {
    PngWriter writer(out);
    ASSERT_TRUE(writer.start(3, 2).isOk());
    ASSERT_TRUE(writer.writeRow(rows[0]).isOk());
    ASSERT_TRUE(writer.writeRow(rows[1]).isOk());
    ASSERT_TRUE(writer.finish().isOk());
  }
  const testing::Picture picture = testing::decodePng(out.bytes());
  ASSERT_EQ(picture.width, 3u);
  ASSERT_EQ(picture.height, 2u);
  EXPECT_EQ(picture.at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(picture.at(2, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(picture.at(1, 1), (Rgb{0, 255, 0}));
  EXPECT_EQ(picture.at(2, 1), (Rgb{0, 0, 255}));
}

// libpng's own errors come back as a status with libpng's message, and the
// writer can still be destroyed cleanly.
TEST(PngWriterTest, LibraryErrorsBecomeAStatus) {
  MemorySink out;
  PngWriter writer(out);
  const Status status = writer.start(0, 1);
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(), "Invalid IHDR data");
}

// The sink's own failure comes back as it was, not libpng's word for it.
TEST(PngWriterTest, FailureOfTheSinkComesBack) {
  struct RefusingSink : ByteSink {
    Status write(const void* /*data*/, std::size_t /*size*/) override {
      return Status::ioError("No space left on device");
    }
  } out;
  PngWriter writer(out);
  const std::uint8_t row[3] = {1, 2, 3};
  Status status = writer.start(1, 1);
  if (status.isOk()) status = writer.writeRow(row);
  if (status.isOk()) status = writer.finish();
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(), "No space left on device");
}

// The sink gets whole blocks of 64 KiB and the rest at the end, however
// libpng cuts the picture into pieces.
TEST(PngWriterTest, TheSinkGetsBlocks) {
  struct CountingSink : MemorySink {
    Status write(const void* data, std::size_t size) override {
      sizes.push_back(size);
      return MemorySink::write(data, size);
    }
    std::vector<std::size_t> sizes;
  } out;
  PngWriter writer(out);
  constexpr std::uint32_t kSide = 400;
  std::vector<std::uint8_t> row(std::size_t{3} * kSide);
  ASSERT_TRUE(writer.start(kSide, kSide).isOk());
  std::uint32_t noise = 1;  // that no deflate shrinks below a block
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint8_t& value : row) {
      noise = noise * 1664525 + 1013904223;
      value = static_cast<std::uint8_t>(noise >> 24);
    }
    ASSERT_TRUE(writer.writeRow(row.data()).isOk());
  }
  ASSERT_TRUE(writer.finish().isOk());
  ASSERT_GE(out.sizes.size(), 2u) << "a picture of more than one block";
  for (std::size_t k = 0; k + 1 < out.sizes.size(); ++k) EXPECT_EQ(out.sizes[k], 65536u) << k;
  EXPECT_EQ(testing::decodePng(out.bytes()).width, kSide);
}

TEST(PngWriterTest, TooFewOrTooManyRowsIsAnError) {
  const std::uint8_t row[3] = {1, 2, 3};
  MemorySink out;
  PngWriter few(out);
  ASSERT_TRUE(few.start(1, 2).isOk());
  ASSERT_TRUE(few.writeRow(row).isOk());
  EXPECT_EQ(few.finish().code(), Status::Code::IoError);
  PngWriter many(out);
  ASSERT_TRUE(many.start(1, 1).isOk());
  ASSERT_TRUE(many.writeRow(row).isOk());
  EXPECT_EQ(many.writeRow(row).code(), Status::Code::IoError);
}

// A picture the program wrote is told from any other by its mark, read from
// the chunks before the image data alone.
TEST(PngWriterTest, PicturesMarkedByTheirWriter) {
  const auto written = [](std::string_view software) {
    MemorySink out;
    PngWriter writer(out, software);
    const std::uint8_t row[3] = {1, 2, 3};
    EXPECT_TRUE(writer.start(1, 1).isOk() && writer.writeRow(row).isOk() && writer.finish().isOk());
    return out.bytes();
  };
  struct Case {
    std::string picture;
    bool byViewer;
  };
  const Case cases[] = {
      {written("zendrel-view"), true},
      {written(""), false},
      {written("zendrel-viewer"), false},
      {written("zendrel-vie"), false},
      {std::string("\x89PNG\r\n\x1A\n", 8), false},
      {"not a picture", false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.picture);
    EXPECT_EQ(isPngWrittenBy(in, "zendrel-view"), c.byViewer) << c.picture.size();
  }
  EXPECT_EQ(testing::decodePng(written("zendrel-view")).width, 1u) << "the mark changes no pixel";
}

}  // namespace
}  // namespace zendrel
