// The worker that reads pictures ahead, and handing them over.
#include "pack/picture_queue.h"

#include <utility>

#include "io/worker.h"

namespace zendrel {

PictureQueue::PictureQueue(std::vector<std::string> paths)
    : paths_(std::move(paths)), worker_(startWorker([this] { readAll(); })) {}

PictureQueue::~PictureQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

Status PictureQueue::next(PngPicture& picture) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_.has_value(); });
  picture = std::move(ready_->picture);
  Status status = ready_->status;
  ready_.reset();
  lock.unlock();
  changed_.notify_all();
  return status;
}

void PictureQueue::readAll() {
  for (const std::string& path : paths_) {
    Read read;
    read.status = readPngFile(path, read.picture);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !ready_.has_value(); });
    if (stopping_) return;
    ready_ = std::move(read);
    lock.unlock();
    changed_.notify_all();
  }
}

}  // namespace zendrel
