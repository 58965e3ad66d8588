// Writing PNG pictures row by row, and libpng's errors.
#include "png/png_writer.h"

#include <gtest/gtest.h>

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
  const Status status = writer.start(1, 1);
  EXPECT_EQ(status.code(), Status::Code::IoError);
  EXPECT_EQ(status.detail(), "No space left on device");
}

TEST(PngWriterTest, TooFewRowsIsAnError) {
  const std::uint8_t row[3] = {1, 2, 3};
  MemorySink out;
  PngWriter writer(out);
  ASSERT_TRUE(writer.start(1, 2).isOk());
  ASSERT_TRUE(writer.writeRow(row).isOk());
  EXPECT_EQ(writer.finish().code(), Status::Code::IoError);
}

}  // namespace
}  // namespace zendrel
