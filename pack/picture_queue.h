// Reading the pictures to pack in a worker of their own, one ahead of the
// picture being mapped, so that decoding and mapping share two cores.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/status.h"
#include "pack/png_reader.h"

namespace zendrel {

class PictureQueue {
 public:
  // Starts reading the PNG pictures at `paths`, in order.
  explicit PictureQueue(std::vector<std::string> paths);
  // Stops reading, even half way through the list.
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  // Waits for the next picture and moves it into `picture`; its reading's
  // status, as readPngFile gives it. At most as many calls as paths.
  Status next(PngPicture& picture);

 private:
  // A picture read, and how its reading went.
  struct Read {
    Status status;
    PngPicture picture;
  };

  void readAll();

  std::vector<std::string> paths_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Read> ready_;  // read and not yet taken
  bool stopping_ = false;
  std::thread worker_;  // last, so that it starts once all else is there
};

}  // namespace zendrel
