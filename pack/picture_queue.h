// Reading the pictures to pack in a worker of their own, ahead of the picture
// being mapped, so that decoding and mapping share two cores. A large picture
// is handed over as soon as its header is read, its rows following in bands,
// so that its first rows are mapped while the last are decoded. Small
// pictures read whole may wait several at a time, up to a budget of memory,
// so that neither thread waits on the other after every picture. Until the
// first picture is asked for, the worker reads ahead only what it can hold
// within that budget, and waits at a larger picture read whole: a run that
// its checks refuse meanwhile has decoded little.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/status.h"
#include "pack/row_stream.h"
#include "png/png_reader.h"

namespace zendrel {

class PictureQueue {
 public:
  // How a picture is read: in bands of this shape, or whole first when
  // nothing. Only pictures neither indexed nor interlaced come in bands.
  using Streaming = std::function<std::optional<BandShape>(const PngHeader&)>;
  // Where pictures are read: ahead, by a worker of the queue's own, or in
  // next(), as they are asked for, as when the system starts no thread.
  enum class Reading { Ahead, WhenAsked };

  // Starts reading the PNG pictures at `paths`, in order, each as
  // `streaming` says, through `fileSystem`: pictures read whole of more than
  // kWaitingBytes only once next() is first called. Read WhenAsked, or when
  // the system starts no thread, each picture is read in next() instead, and
  // a streamed one's bands as they are asked for.
  PictureQueue(std::vector<std::string> paths, Streaming streaming, FileSystem& fileSystem,
               Reading reading = Reading::Ahead);
  // Stops reading, even half way through the list or a picture.
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  // Waits for the next picture and moves it into `picture`; its reading's
  // status, as readPngFile gives it. A streamed picture comes with `rows`
  // set and only its width and height in `picture`: its rows, and how the
  // rest of its reading went, come through `rows`, which the caller must
  // take to its end (RowStream::finish) before the next call. At most as many
  // calls as paths.
  Status next(PngPicture& picture, std::shared_ptr<RowStream>& rows);

 private:
  // A picture read, or whose rows are being read, and how its reading went.
  struct Read {
    Status status;
    PngPicture picture;
    std::shared_ptr<RowStream> rows;
  };

  void readAll();
  // next() without a worker.
  Status readInNext(PngPicture& picture, std::shared_ptr<RowStream>& rows);
  // Reads the picture at `path`: whole, or up to its rows, which come in
  // bands as `howRead_` says. With `mayWait`, a large picture read whole
  // waits until anySizeMayBeRead.
  Read readOne(const std::string& path, PngFileReader& reader, bool mayWait);
  static Status startStream(const PngHeader& header, BandShape shape, Read& read);
  // Waits until pictures of any size may be read; false when stopping.
  bool anySizeMayBeRead();
  bool handOver(Read read);
  bool stopping();
  // The bytes of pixels a picture read holds while it waits.
  static std::size_t bytesOf(const Read& read);

  // Pictures read and waiting may hold this many bytes of pixels; one may
  // always wait, however large.
  static constexpr std::size_t kWaitingBytes = std::size_t{8} << 20;

  std::vector<std::string> paths_;
  Streaming howRead_;
  FileSystem& fs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Read> ready_;                // read and not yet taken, in order
  std::size_t readyBytes_ = 0;            // bytesOf all of them
  std::shared_ptr<RowStream> streaming_;  // the rows being read last, to stop
  bool stopping_ = false;
  bool anySize_ = false;      // set by next(): pictures read whole may be large
  std::size_t readHere_ = 0;  // pictures read in next(), without a worker
  std::thread worker_;        // last, so that it starts once all else is there
};

}  // namespace zendrel
