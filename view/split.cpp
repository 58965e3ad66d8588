// Writing each image as a PNG picture, and the list of them.
#include "view/split.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/wording.h"
#include "colour/rgb.h"
#include "formats/image_list.h"
#include "formats/little_endian.h"
#include "io/output_file.h"
#include "png/png_writer.h"
#include "view/viewer_files.h"

namespace zendrel {
namespace {

Status makeFolder(const std::string& folder, FileSystem& fs) {
  if (fs.mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return Status::ok();
  return std::move(Status::ioError(std::strerror(errno)).about(folder, "folder", "create"));
}

// Pictures written in full but not yet in place. They reach the disk
// together, with one flush of the file system, which costs about what the
// flush of one of them would; then each replaces its target.
class PictureBatch {
 public:
  static constexpr std::size_t kSize = 64;

  PictureBatch(std::string folder, FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {}

  bool full() const { return files_.size() == kSize; }

  // Adds the picture at `path`, its bytes from `write(sink)`.
  template <typename Write>
  Status add(const std::string& path, Write write) {
    files_.push_back(std::make_unique<OutputFile>(fs_));
    OutputFile& file = *files_.back();
    Status status = file.create(path, viewerPictureKind(), "picture");
    if (status.isOk()) status = write(file);
    return status.isOk() ? file.finish(OutputFile::Data::Unflushed) : status;
  }

  // Flushes the pictures to the disk, then puts each in place; the folder
  // is flushed by the list, written last. The batch is empty afterwards.
  Status place() {
    if (files_.empty()) return Status::ok();
    const int fd = fs_.open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && fs_.syncfs(fd) != 0) error = errno;
    if (fd >= 0) fs_.close(fd);
    Status status = Status::ok();
    if (error != 0) status = Status::ioError(std::strerror(error)).about(folder_, "split", "write");
    for (std::size_t k = 0; status.isOk() && k < files_.size(); ++k) {
      status = files_[k]->place(OutputFile::Last::No, OutputFile::Folder::Later);
    }
    files_.clear();  // removes the temporary files of those not placed
    return status;
  }

 private:
  std::string folder_;
  FileSystem& fs_;
  std::vector<std::unique_ptr<OutputFile>> files_;
};

// The images of one file as PNG pictures, a band of rows at a time.
class PictureWriter {
 public:
  // Pictures of the images `reader` reads: palette pictures given the
  // `palette` of a sprite file, else RGB pictures of their 16-bit values read
  // as `drawAs`; each band written is told to `progress`, when given.
  PictureWriter(TableReader& reader, std::span<const Rgb> palette, PixelFormat drawAs,
                Progress* progress)
      : reader_(reader), palette_(palette), drawAs_(drawAs), progress_(progress) {}

  // Writes image `number`, of `header`, to `png`.
  Status write(std::size_t number, const ImageHeader& header, ByteSink& png) {
    PngWriter writer(png, kViewerSoftware);
    Status status = writer.start(header.width, header.height, palette_);
    const std::size_t rowBytes = header.width * reader_.pixelSize();
    const std::size_t band = std::clamp<std::size_t>(kBandBytes / rowBytes, 1, header.height);
    std::vector<std::uint8_t> raw(band * rowBytes);
    std::vector<Rgb> rgb(palette_.empty() ? header.width : 0);
    for (std::uint32_t y = 0; status.isOk() && y < header.height; y += band) {
      const std::size_t rows = std::min<std::size_t>(band, header.height - y);
      status = reader_.readPixels(number, header, std::uint64_t{y} * header.width,
                                  rows * header.width, raw.data());
      for (std::size_t r = 0; status.isOk() && r < rows; ++r) {
        const std::uint8_t* row = &raw[r * rowBytes];
        for (std::size_t x = 0; x < rgb.size(); ++x) rgb[x] = toRgb(loadLe16(&row[2 * x]), drawAs_);
        status =
            writer.writeRow(rgb.empty() ? row : reinterpret_cast<const std::uint8_t*>(rgb.data()));
      }
      rowsDone_ += rows;
      if (progress_ != nullptr) progress_->update(rowsDone_);
    }
    return status.isOk() ? writer.finish() : status;
  }

 private:
  // Bytes of an image read at a time: as many whole rows as fit, one at least.
  static constexpr std::size_t kBandBytes = std::size_t{64} * 1024;

  TableReader& reader_;
  std::span<const Rgb> palette_;
  PixelFormat drawAs_;
  Progress* progress_;
  std::uint64_t rowsDone_ = 0;
};

}  // namespace

std::string splitName(std::size_t index, std::size_t count) {
  return padLeft(std::to_string(index), count > 10000 ? 5 : 4, '0') + ".png";
}

std::uint64_t splitRows(const FileReport& report) {
  std::uint64_t rows = 0;
  for (const ImageReport& image : report.images) {
    if (image.header.pixelCount() > 0) rows += image.header.height;
  }
  return rows;
}

std::uint64_t splitLimit(const FileReport& report, std::uint64_t pixelSize) {
  return std::max<std::uint64_t>(std::uint64_t{1} << 28, report.fileSize / pixelSize);
}

bool splitWrites(const std::string& folder, const FileReport& report, const std::string& path,
                 FileSystem& fileSystem) {
  const std::optional<std::string> target = namedTarget(path, fileSystem);
  if (!target) return false;
  const std::filesystem::path file(*target);
  struct stat place {};
  struct stat split {};
  const std::string parent = file.has_parent_path() ? file.parent_path().string() : ".";
  if (fileSystem.stat(parent.c_str(), &place) != 0 ||
      fileSystem.stat(folder.c_str(), &split) != 0 || place.st_dev != split.st_dev ||
      place.st_ino != split.st_ino) {
    return false;
  }
  const std::string name = file.filename().string();
  for (std::size_t k = 0; k < report.images.size(); ++k) {
    if (report.images[k].header.pixelCount() > 0 && name == splitName(k, report.images.size())) {
      return true;
    }
  }
  return name == "images.txt";
}

Status splitFile(TableReader& reader, const FileReport& report, PixelFormat drawAs,
                 const std::string& folder, FileSystem& fileSystem, Progress* progress) {
  std::uint64_t pixels = 0;
  for (const ImageReport& image : report.images) pixels += image.header.pixelCount();
  if (const std::uint64_t limit = splitLimit(report, reader.pixelSize()); pixels > limit) {
    return std::move(Status::tooLarge("its images have " + std::to_string(pixels) +
                                      " pixels in all, more than the " + std::to_string(limit) +
                                      " a split writes")
                         .about(folder, "split", "write"));
  }
  Status status = makeFolder(folder, fileSystem);
  PictureBatch batch(folder, fileSystem);
  std::string list;
  const std::array<Rgb, 256> colours = paletteAsRgb();
  PictureWriter pictures(
      reader,
      report.kind == FileKind::Sprite ? std::span<const Rgb>(colours) : std::span<const Rgb>(),
      drawAs, progress);
  for (std::size_t k = 0; status.isOk() && k < report.images.size(); ++k) {
    const ImageHeader& header = report.images[k].header;
    const std::string name = splitName(k, report.images.size());
    const bool empty = header.pixelCount() == 0;
    list += imageListLine({empty ? "" : name, header.width, header.height});
    list += '\n';
    if (empty) continue;
    std::string path = folder;
    path += '/';
    path += name;
    status = batch.add(path, [&](ByteSink& png) { return pictures.write(k, header, png); });
    if (status.isOk() && batch.full()) status = batch.place();
  }
  if (status.isOk()) status = batch.place();
  if (!status.isOk()) return status;
  OutputFile file(fileSystem);
  status = file.create(folder + "/images.txt", refusingInputs(imageListKind()), "image list");
  if (status.isOk()) status = file.write(list.data(), list.size());
  return status.isOk() ? file.commit() : status;
}

}  // namespace zendrel
