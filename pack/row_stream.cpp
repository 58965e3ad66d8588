// Handing bands of rows from the reading thread to the mapping thread.
#include "pack/row_stream.h"

#include <algorithm>

namespace zendrel {
namespace {

// About this many bytes a band: a few bands fit in a core's own cache.
constexpr std::size_t kBandBytes = std::size_t{256} << 10;

// As many rows as make kBandBytes, a multiple of `multiple` and at least
// that, and no more than the picture has.
std::uint32_t rowsPerBand(std::uint32_t width, std::uint32_t height, std::uint32_t multiple) {
  // Example: width 1000 makes 4000 bytes a row, so 262144 / 4000 = 65 rows with multiple 1; width
  // 70000 gives 0 rows, raised to the multiple. The cap uses max(height, 1), so even a picture of
  // no rows gets a nonzero band height.
  const std::size_t rows = kBandBytes / (std::size_t{4} * width) / multiple * multiple;
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(std::max<std::size_t>(rows, multiple), std::max(height, 1u)));
}

}  // namespace

// Buffers for kBuffers bands are allocated up front; bands_ rounds up, so 300 rows at 65 a band
// make 5 bands.
RowStream::RowStream(std::uint32_t width, std::uint32_t height, BandShape shape)
    : width_(width),
      height_(height),
      rowsPerBand_(rowsPerBand(width, height, shape.rows)),
      buffers_(std::size_t{kBuffers} * rowsPerBand_ * 4 * width),
      labBuffers_(shape.withLab ? std::size_t{kBuffers} * rowsPerBand_ * width : 0),
      bands_((std::uint64_t{height} + rowsPerBand_ - 1) / rowsPerBand_) {}

// Only the last band can be shorter: band 4 of 300 rows at 65 a band has 300 - 260 = 40 rows.
std::uint32_t RowStream::bandRows(std::uint64_t band) const {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(rowsPerBand_, height_ - band * rowsPerBand_));
}

EmptyBand RowStream::buffer(std::uint64_t band) {
  // Band n reuses buffer n % kBuffers, so band 4 takes buffer 0; emptyBand's wait keeps that
  // buffer from being handed out before band 0 is released.
  const std::size_t first = band % kBuffers * rowsPerBand_ * width_;
  const std::size_t pixels = std::size_t{width_} * bandRows(band);
  const std::span<Oklab> lab(labBuffers_);
  return {std::span(buffers_).subspan(4 * first, 4 * pixels),
          lab.empty() ? lab : lab.subspan(first, pixels)};
}

EmptyBand RowStream::emptyBand() {
  std::unique_lock lock(mutex_);
  // The reading side stays at most kBuffers bands ahead of what the mapping side has released.
  changed_.wait(lock, [this] { return stopped_ || filled_ - released_ < kBuffers; });
  if (stopped_ || filled_ == bands_) return {};
  return buffer(filled_);
}

void RowStream::filled(bool withLab) {
  {
    const std::lock_guard lock(mutex_);
    // Records, per buffer slot, whether its OKLab values were filled in; next reads the same slot.
    withLab_[filled_ % kBuffers] = withLab;
    ++filled_;
  }
  changed_.notify_all();
}

void RowStream::end(const Status& status) {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    status_ = status;
  }
  changed_.notify_all();
}

bool RowStream::next(RowBand& band) {
  std::unique_lock lock(mutex_);
  // The mutex is dropped around readBand because it calls emptyBand, filled or end, which lock it
  // themselves.
  while (readHere_ && taken_ == filled_ && !ended_) {
    lock.unlock();
    readHere_();
    lock.lock();
  }
  // Recorded before waiting, so a band or end already there counts as not waited for.
  waited_ = taken_ == filled_ && !ended_;
  changed_.wait(lock, [this] { return taken_ < filled_ || ended_; });
  // Bands filled before end() still come; false only once every filled band was taken.
  if (taken_ == filled_) return false;
  const EmptyBand buffers = buffer(taken_);
  band = {buffers.rgba, withLab_[taken_ % kBuffers] ? buffers.lab : std::span<Oklab>(),
          static_cast<std::uint32_t>(taken_ * rowsPerBand_), bandRows(taken_)};
  ++taken_;
  return true;
}

void RowStream::release() {
  {
    const std::lock_guard lock(mutex_);
    ++released_;
  }
  changed_.notify_all();
}

Status RowStream::finish() {
  RowBand band;
  while (next(band)) release();
  const std::lock_guard lock(mutex_);
  return status_;
}

void RowStream::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

}  // namespace zendrel
