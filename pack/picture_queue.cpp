// The worker that reads pictures ahead, and handing them over.
#include "pack/picture_queue.h"

#include <new>
#include <utility>

#include "io/worker.h"

namespace zendrel {
namespace {

// Reads a streamed picture's rows into its stream a band at a time, with
// their OKLab values where the stream carries them and they are wanted, when
// `withLab`.
class BandReader {
 public:
  BandReader(PngFileReader& reader, RowStream& rows, bool withLab)
      : reader_(reader), rows_(rows), withLab_(withLab) {}

  // Reads the next band into the stream; after the last, reads the rest of
  // the file and ends the stream with how reading went, as it does at once
  // when reading fails or the stream is stopped. False once it has ended.
  bool readBand() {
    if (row_ == rows_.height()) return end(reader_.finish());
    const EmptyBand band = rows_.emptyBand();
    if (band.rgba.empty()) return end(Status::ok());  // stopped: the rest is not wanted
    if (Status status = reader_.readRows(band.rgba); !status.isOk()) return end(status);
    const bool withLab = withLab_ && !band.lab.empty() && rows_.labWanted();
    if (withLab) toOklab(band.rgba, band.lab);
    rows_.filled(withLab);
    row_ += static_cast<std::uint32_t>(band.rgba.size() / (std::size_t{4} * rows_.width()));
    return true;
  }

 private:
  bool end(const Status& status) {
    rows_.end(status);
    return false;
  }

  PngFileReader& reader_;
  RowStream& rows_;
  const bool withLab_;
  std::uint32_t row_ = 0;  // rows read so far
};

}  // namespace

PictureQueue::PictureQueue(std::vector<std::string> paths, Streaming streaming,
                           FileSystem& fileSystem, Reading reading)
    : paths_(std::move(paths)),
      howRead_(std::move(streaming)),
      fs_(fileSystem),
      worker_(reading == Reading::Ahead ? startWorker([this] { readAll(); }) : std::thread()) {}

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
  if (!worker_.joinable()) return readInNext(picture, rows);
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

// Without a worker: a picture streamed is read a band at a time as its rows
// are asked for, its reader going with its stream. The mapping side works out
// the OKLab values it needs itself, which without dither are only those of
// colours not met before.
Status PictureQueue::readInNext(PngPicture& picture, std::shared_ptr<RowStream>& rows) {
  struct Source {
    PngFileReader reader;
    std::optional<BandReader> bands;
  };
  auto source = std::make_shared<Source>();
  Read read = readOne(paths_.at(readHere_++), source->reader, false);
  if (read.rows) {
    source->bands.emplace(source->reader, *read.rows, false);
    read.rows->readHere([source] { source->bands->readBand(); });
  }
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
    if (rows) {
      BandReader bands(reader, *rows, true);
      while (bands.readBand()) {
      }
    }
  }
}

PictureQueue::Read PictureQueue::readOne(const std::string& path, PngFileReader& reader,
                                         bool mayWait) {
  Read read;
  read.status = reader.open(path, {}, fs_);
  const std::optional<BandShape> shape =
      read.status.isOk() && !reader.header().indexed && !reader.header().interlaced
          ? howRead_(reader.header())
          : std::nullopt;
  if (shape) {
    read.status = startStream(reader.header(), *shape, read);
  } else if (read.status.isOk()) {
    // At most 4 bytes a pixel. Stopping: the picture is never handed over.
    const std::uint64_t bytes = std::uint64_t{reader.header().width} * reader.header().height * 4;
    if (mayWait && bytes > kWaitingBytes && !anySizeMayBeRead()) return read;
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
