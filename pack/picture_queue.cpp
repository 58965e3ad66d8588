// The worker that reads pictures ahead, and handing them over.
#include "pack/picture_queue.h"

#include <new>
#include <utility>

#include "io/worker.h"

namespace zendrel {
namespace {

// Reads the picture's rows into `rows` a band at a time, with their OKLab
// values where it carries them and they are wanted, then the rest of the
// file, and ends the stream with how reading went; ends it at once when it is
// stopped.
void readRows(PngFileReader& reader, RowStream& rows) {
  const std::size_t rowBytes = std::size_t{4} * rows.width();
  Status status;
  std::uint32_t row = 0;
  while (status.isOk() && row < rows.height()) {
    const EmptyBand band = rows.emptyBand();
    if (band.rgba.empty()) break;  // stopped: the rest is not wanted
    status = reader.readRows(band.rgba);
    if (!status.isOk()) break;
    const bool withLab = !band.lab.empty() && rows.labWanted();
    if (withLab) toOklab(band.rgba, band.lab);
    rows.filled(withLab);
    row += static_cast<std::uint32_t>(band.rgba.size() / rowBytes);
  }
  if (status.isOk() && row == rows.height()) status = reader.finish();
  rows.end(status);
}

}  // namespace

PictureQueue::PictureQueue(std::vector<std::string> paths, Streaming streaming,
                           FileSystem& fileSystem)
    : paths_(std::move(paths)),
      howRead_(std::move(streaming)),
      fs_(fileSystem),
      worker_(startWorker([this] { readAll(); })) {}

PictureQueue::~PictureQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    if (streaming_) streaming_->stop();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Status PictureQueue::next(PngPicture& picture, std::shared_ptr<RowStream>& rows) {
  if (!worker_.joinable()) {
    PngFileReader reader;
    Read read = readOne(paths_.at(readHere_++), reader, false);
    picture = std::move(read.picture);
    return read.status;
  }
  std::unique_lock lock(mutex_);
  if (!anySize_) {
    anySize_ = true;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return !ready_.empty(); });
  Read read = std::move(ready_.front());
  ready_.pop_front();
  readyBytes_ -= bytesOf(read);
  lock.unlock();
  changed_.notify_all();
  picture = std::move(read.picture);
  rows = std::move(read.rows);
  return read.status;
}

void PictureQueue::readAll() {
  for (const std::string& path : paths_) {
    if (stopping()) return;
    PngFileReader reader;
    Read read = readOne(path, reader, true);
    const std::shared_ptr<RowStream> rows = read.rows;
    if (!handOver(std::move(read))) return;
    if (rows) readRows(reader, *rows);
  }
}

PictureQueue::Read PictureQueue::readOne(const std::string& path, PngFileReader& reader,
                                         bool streamed) {
  Read read;
  read.status = reader.open(path, {}, fs_);
  const std::optional<BandShape> shape =
      streamed && read.status.isOk() && !reader.header().indexed && !reader.header().interlaced
          ? howRead_(reader.header())
          : std::nullopt;
  if (shape) {
    read.status = startStream(reader.header(), *shape, read);
  } else if (read.status.isOk()) {
    // At most 4 bytes a pixel. Stopping: the picture is never handed over.
    const std::uint64_t bytes = std::uint64_t{reader.header().width} * reader.header().height * 4;
    if (streamed && bytes > kWaitingBytes && !anySizeMayBeRead()) return read;
    read.status = reader.readPicture(read.picture);
  }
  return read;
}

bool PictureQueue::anySizeMayBeRead() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopping_ || anySize_; });
  return !stopping_;
}

// Sets `read` up for a picture whose rows come in bands.
Status PictureQueue::startStream(const PngHeader& header, BandShape shape, Read& read) {
  read.picture.width = header.width;
  read.picture.height = header.height;
  try {
    read.rows = std::make_shared<RowStream>(header.width, header.height, shape);
    return Status::ok();
  } catch (const std::bad_alloc&) {
  }
  return Status::noMemory("its rows need more memory than could be had");
}

bool PictureQueue::stopping() {
  const std::lock_guard lock(mutex_);
  return stopping_;
}

std::size_t PictureQueue::bytesOf(const Read& read) {
  return read.picture.rgba.size() + read.picture.indices.size();
}

// Waits until `read` may join the pictures waiting, without passing their
// budget, and puts it last; false when the queue is stopping.
bool PictureQueue::handOver(Read read) {
  const std::size_t bytes = bytesOf(read);
  std::unique_lock lock(mutex_);
  changed_.wait(
      lock, [&] { return stopping_ || ready_.empty() || readyBytes_ + bytes <= kWaitingBytes; });
  if (stopping_) return false;
  streaming_ = read.rows;
  readyBytes_ += bytes;
  ready_.push_back(std::move(read));
  lock.unlock();
  changed_.notify_all();
  return true;
}

}  // namespace zendrel
