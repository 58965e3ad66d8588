// Writing each image as a PNG picture, and the list of them.
#include "view/split.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "base/wording.h"
#include "colour/rgb.h"
#include "formats/image_list.h"
#include "formats/little_endian.h"
#include "io/output_file.h"
#include "png/png_writer.h"

namespace zendrel {
namespace {

// What images.txt may replace: a list whose every line is "empty WxH" or
// names a PNG picture.
OutputKind imageListKind() {
  return {"an image list", [](std::istream& existing) {
            std::string text{std::istreambuf_iterator<char>(existing), {}};
            std::vector<ListedImage> images;
            return parseImageList(text, images).isOk() &&
                   std::all_of(images.begin(), images.end(), [](const ListedImage& image) {
                     return image.isEmpty() || image.path.ends_with(".png");
                   });
          }};
}

Status makeFolder(const std::string& folder, FileSystem& fs) {
  if (fs.mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return Status::ok();
  return std::move(Status::ioError(std::strerror(errno)).about(folder, "folder", "create"));
}

// Bytes of an image read at a time: as many whole rows as fit, one at least.
constexpr std::size_t kBandBytes = std::size_t{64} * 1024;

// Writes image `number` as a PNG picture, a band of rows at a time: a palette
// picture of its indices given the `palette` of a sprite file, else an RGB
// picture of its 16-bit values read as `drawAs`.
Status writePicture(TableReader& reader, std::size_t number, const ImageHeader& header,
                    std::span<const Rgb> palette, PixelFormat drawAs, ByteSink& png) {
  PngWriter writer(png);
  Status status = writer.start(header.width, header.height, palette);
  const std::size_t rowBytes = header.width * reader.pixelSize();
  const std::size_t band = std::clamp<std::size_t>(kBandBytes / rowBytes, 1, header.height);
  std::vector<std::uint8_t> raw(band * rowBytes);
  std::vector<Rgb> rgb(palette.empty() ? header.width : 0);
  for (std::uint32_t y = 0; status.isOk() && y < header.height; y += band) {
    const std::size_t rows = std::min<std::size_t>(band, header.height - y);
    status = reader.readPixels(number, header, std::uint64_t{y} * header.width, rows * header.width,
                               raw.data());
    for (std::size_t r = 0; status.isOk() && r < rows; ++r) {
      const std::uint8_t* row = &raw[r * rowBytes];
      for (std::size_t x = 0; x < rgb.size(); ++x) rgb[x] = toRgb(loadLe16(&row[2 * x]), drawAs);
      status =
          writer.writeRow(rgb.empty() ? row : reinterpret_cast<const std::uint8_t*>(rgb.data()));
    }
  }
  return status.isOk() ? writer.finish() : status;
}

// Writes one file of the split, `what` it is, through its own output file.
template <typename Write>
Status writeOne(const std::string& path, const OutputKind& kind, std::string_view what,
                OutputFile::Last last, FileSystem& fs, Write write) {
  OutputFile file(fs);
  Status status = file.create(path, kind, what);
  if (status.isOk()) status = write(file);
  return status.isOk() ? file.commit(last) : status;
}

}  // namespace

std::string splitName(std::size_t index, std::size_t count) {
  return padLeft(std::to_string(index), std::to_string(count).size(), '0') + ".png";
}

Status splitFile(TableReader& reader, const FileReport& report, PixelFormat drawAs,
                 const std::string& folder, FileSystem& fileSystem, Progress* progress) {
  Status status = makeFolder(folder, fileSystem);
  const std::string inFolder = folder + '/';
  std::string list;
  const std::array<Rgb, 256> colours = paletteAsRgb();
  const std::span<const Rgb> palette =
      report.kind == FileKind::Sprite ? std::span<const Rgb>(colours) : std::span<const Rgb>();
  for (std::size_t k = 0; status.isOk() && k < report.images.size(); ++k) {
    if (progress != nullptr) progress->update(k);
    const ImageHeader& header = report.images[k].header;
    const std::string name = splitName(k, report.images.size());
    const bool empty = header.pixelCount() == 0;
    list += imageListLine({empty ? "" : name, header.width, header.height});
    list += '\n';
    if (empty) continue;
    status = writeOne(
        inFolder + name, pngPictureKind(), "picture", OutputFile::Last::No, fileSystem,
        [&](ByteSink& png) { return writePicture(reader, k, header, palette, drawAs, png); });
  }
  if (!status.isOk()) return status;
  return writeOne(folder + "/images.txt", imageListKind(), "image list", OutputFile::Last::Yes,
                  fileSystem, [&](ByteSink& out) { return out.write(list.data(), list.size()); });
}

}  // namespace zendrel
