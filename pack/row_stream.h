// The rows of one picture, handed a band at a time from the thread that reads
// them to the thread that maps them, through a few buffers the two take turns
// with: mapping starts with the first band, and memory does not grow with the
// picture. Without a second thread, the mapping side reads each band itself
// when it asks for it.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "base/status.h"
#include "colour/oklab.h"

namespace zendrel {

// A band of rows handed over: rows [first, first + rows) of the picture, 4
// bytes a pixel, and their OKLab values when the stream carries them and the
// reading side worked them out (else empty).
struct RowBand {
  std::span<const std::uint8_t> rgba;
  std::span<const Oklab> lab;
  std::uint32_t first = 0;
  std::uint32_t rows = 0;
};

// A band to fill: room for its rows' pixels, and for their OKLab values when
// the stream carries them (else empty).
struct EmptyBand {
  std::span<std::uint8_t> rgba;
  std::span<Oklab> lab;
};

// How a stream's bands are cut: each a multiple of `rows` rows high, of a
// picture whose height is one too; with room for the pixels' OKLab values
// when `withLab`.
struct BandShape {
  std::uint32_t rows = 1;
  bool withLab = false;
};

class RowStream {
 public:
  // For a picture of `width` × `height` pixels, width at least 1, in bands
  // of `shape`. Throws bad_alloc when its buffers, four bands of some 256 KiB
  // or `shape.rows` rows (4 times as much with OKLab values), cannot be had.
  RowStream(std::uint32_t width, std::uint32_t height, BandShape shape);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

  // The reading side. Waits for a free buffer and returns it, sized for the
  // next band's rows (at least one); empty once the stream is stopped or
  // every row was handed over.
  EmptyBand emptyBand();
  // Whether the mapping side wants the OKLab values of the bands to come.
  bool labWanted() const { return labWanted_.load(std::memory_order_relaxed); }
  // Hands over the band emptyBand gave last, filled, with its OKLab values
  // when `withLab`.
  void filled(bool withLab = true);
  // No more bands: `status` says how reading the picture ended. Once only.
  void end(const Status& status);

  // The mapping side. Waits for the next band and sets `band` to it; false,
  // with `band` as it was, when no band is left (all were handed over, or
  // reading ended early). The band stays as it is until release().
  bool next(RowBand& band);
  // Whether the last next() had to wait for its band: the reading side is
  // the slower one.
  bool waited() const { return waited_; }
  void release();
  // Asks for the OKLab values of the bands to come, or for none (they are
  // asked for at first): the reading side works them out when it has time
  // the mapping side has not. Either way the bands' pixels are the same.
  void wantLab(bool wanted) { labWanted_.store(wanted, std::memory_order_relaxed); }
  // Waits for reading to end, releasing the bands still coming unseen, and
  // returns how it ended.
  Status finish();

  // Either side, or another thread: makes emptyBand return empty from now on,
  // so that reading stops soon.
  void stop();

  // For a program without a second thread: the mapping side reads the bands
  // itself, calling `readBand` whenever it waits for one (in next() and
  // finish()). `readBand` must hand over a band or end the stream.
  void readHere(std::function<void()> readBand) { readHere_ = std::move(readBand); }

 private:
  static constexpr std::uint32_t kBuffers = 4;

  std::uint32_t bandRows(std::uint64_t band) const;
  EmptyBand buffer(std::uint64_t band);

  const std::uint32_t width_;
  const std::uint32_t height_;
  const std::uint32_t rowsPerBand_;
  std::vector<std::uint8_t> buffers_;
  std::vector<Oklab> labBuffers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t bands_ = 0;               // how many bands the picture has
  std::uint64_t filled_ = 0;              // bands handed over
  std::uint64_t taken_ = 0;               // bands the mapping side took
  std::uint64_t released_ = 0;            // bands given back
  std::array<bool, kBuffers> withLab_{};  // per buffer: its band's OKLab values are there
  std::atomic<bool> labWanted_{true};
  bool stopped_ = false;
  bool ended_ = false;
  bool waited_ = false;  // by the mapping side alone
  Status status_;
  std::function<void()> readHere_;
};

}  // namespace zendrel
