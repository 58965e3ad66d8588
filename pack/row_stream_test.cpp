// Handing rows over in bands: every row once and in order, however the bands
// fall; the reading side's end; stopping a reader that waits for room.
#include "pack/row_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zendrel {
namespace {

// The byte every pixel of row y holds.
std::uint8_t rowByte(std::uint32_t y) { return static_cast<std::uint8_t>(y * 7 + 1); }

// Fills the stream's next band with rowByte, and the OKLab values'
// lightness with the row, as a reader would, from row `row` on, which it
// moves past the band; false when the stream gives no band.
bool fillBand(RowStream& stream, std::uint32_t& row) {
  const EmptyBand band = stream.emptyBand();
  if (band.rgba.empty()) return false;
  for (std::size_t at = 0; at < band.rgba.size(); ++at) {
    band.rgba[at] =
        rowByte(row + static_cast<std::uint32_t>(at / (4 * std::size_t{stream.width()})));
  }
  for (std::size_t at = 0; at < band.lab.size(); ++at) {
    band.lab[at].lightness =
        static_cast<float>(row + static_cast<std::uint32_t>(at / stream.width()));
  }
  row += static_cast<std::uint32_t>(band.rgba.size() / (4 * std::size_t{stream.width()}));
  stream.filled();
  return true;
}

// Fills the stream's bands up to row `failAt`, where reading fails, and ends
// it.
void fill(RowStream& stream, std::uint32_t failAt) {
  std::uint32_t row = 0;
  while (row < std::min(failAt, stream.height())) {
    if (!fillBand(stream, row)) return;
  }
  stream.end(row < stream.height() ? Status::damaged("cut") : Status::ok());
}

// Takes every band, checking that each row comes once, in order, with its
// OKLab values when `withLab`; returns how many rows came.
std::uint32_t takeAll(RowStream& stream, bool withLab) {
  std::uint32_t rows = 0;
  RowBand band;
  while (stream.next(band)) {
    EXPECT_EQ(band.first, rows);
    EXPECT_EQ(band.rgba.size(), std::size_t{4} * stream.width() * band.rows);
    EXPECT_EQ(band.lab.size(), withLab ? std::size_t{stream.width()} * band.rows : 0);
    if (withLab) {
      EXPECT_EQ(band.lab.back().lightness, static_cast<float>(rows + band.rows - 1));
    }
    for (std::size_t at = 0; at < band.rgba.size(); at += 4 * std::size_t{stream.width()}) {
      EXPECT_EQ(band.rgba[at], rowByte(rows++)) << "row " << rows - 1;
    }
    stream.release();
  }
  return rows;
}

TEST(RowStreamTest, EveryRowComesOnceInOrder) {
  // Wide rows make bands of one row; narrow ones bands of many, the last
  // shorter; a picture of no rows has no band.
  const struct {
    std::uint32_t width, height;
    bool withLab;
  } cases[] = {{70000, 9, false}, {1000, 1000, true}, {1, 3, true}, {64, 0, false}};
  for (const auto& c : cases) {
    RowStream stream(c.width, c.height, {1, c.withLab});
    std::thread reader([&] { fill(stream, c.height); });
    EXPECT_EQ(takeAll(stream, c.withLab), c.height) << c.width << " x " << c.height;
    EXPECT_TRUE(stream.finish().isOk());
    reader.join();
  }
}

// The mapping side asks for OKLab values or not; a band filled without them
// comes without them, the bands around it with theirs.
TEST(RowStreamTest, BandsComeWithTheirOklabValuesOnlyWhereFilledWithThem) {
  RowStream stream(65536, 3, {1, true});
  EXPECT_TRUE(stream.labWanted());
  stream.wantLab(false);
  EXPECT_FALSE(stream.labWanted());
  stream.wantLab(true);
  EXPECT_TRUE(stream.labWanted());
  for (const bool withLab : {true, false, true}) {
    ASSERT_EQ(stream.emptyBand().lab.size(), 65536u);
    stream.filled(withLab);
  }
  stream.end(Status::ok());
  RowBand band;
  for (const bool withLab : {true, false, true}) {
    ASSERT_TRUE(stream.next(band));
    EXPECT_EQ(band.lab.size(), withLab ? 65536u : 0u) << "row " << band.first;
    stream.release();
  }
  EXPECT_FALSE(stream.next(band));
}

TEST(RowStreamTest, ReadingThatFailsEndsTheBandsWithItsStatus) {
  RowStream stream(70000, 20, {});
  std::thread reader([&] { fill(stream, 11); });
  EXPECT_EQ(takeAll(stream, false), 11u);
  EXPECT_EQ(stream.finish().detail(), "cut");
  reader.join();
}

// The mapping side may give up at any band: finish takes the rest unseen.
TEST(RowStreamTest, FinishTakesTheBandsLeft) {
  RowStream stream(70000, 50, {});
  std::thread reader([&] { fill(stream, 50); });
  RowBand band;
  ASSERT_TRUE(stream.next(band));
  stream.release();
  EXPECT_TRUE(stream.finish().isOk());
  reader.join();
}

// A reader waiting for room, with no one to take its bands, stops.
TEST(RowStreamTest, StopFreesAWaitingReader) {
  RowStream stream(70000, 50, {});
  std::thread reader([&] { fill(stream, 50); });
  stream.stop();
  reader.join();
  EXPECT_TRUE(stream.emptyBand().rgba.empty());
}

// Read on the mapping side, the bands come as they do from a reading thread,
// the reading's end with them; finish reads what is left to the end.
TEST(RowStreamTest, BandsReadOnTheMappingSideComeAsFromAThread) {
  struct Case {
    std::uint32_t failAt;  // the band reading at or past this row fails
    std::uint32_t rows;    // rows read: bands of 65 rows
    Status::Code end;
  };
  for (const Case c : {Case{300, 300, Status::Code::Ok}, Case{150, 195, Status::Code::Damaged}}) {
    for (const bool taken : {true, false}) {
      RowStream stream(1000, 300, {1, false});
      std::uint32_t row = 0;
      stream.readHere([&] {
        if (row == stream.height() || row >= c.failAt) {
          stream.end(row == stream.height() ? Status::ok() : Status::damaged("cut"));
          return;
        }
        fillBand(stream, row);
      });
      if (taken) {
        EXPECT_EQ(takeAll(stream, false), c.rows) << c.failAt;
      }
      EXPECT_EQ(stream.finish().code(), c.end) << c.failAt;
      EXPECT_EQ(row, c.rows) << c.failAt << (taken ? ", taken" : ", finished");
    }
  }
}

// A band handed over before it was asked for was not waited for, and neither
// was the end of the bands; a band asked for before it was there was.
TEST(RowStreamTest, TellsWhetherTheMappingSideWaited) {
  RowStream stream(1000, 130, {1, false});  // two bands of 65 rows
  stream.emptyBand();
  stream.filled(false);
  RowBand band;
  ASSERT_TRUE(stream.next(band));
  EXPECT_FALSE(stream.waited());
  stream.release();
  std::thread reader([&] {
    // Long enough for the next() below to be waiting: it fails, never hangs,
    // on a machine too busy for that.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stream.emptyBand();
    stream.filled(false);
    stream.end(Status::ok());
  });
  ASSERT_TRUE(stream.next(band));
  EXPECT_TRUE(stream.waited());
  stream.release();
  EXPECT_FALSE(stream.next(band));
  EXPECT_FALSE(stream.waited());
  reader.join();
}

}  // namespace
}  // namespace zendrel
