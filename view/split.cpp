// Writing each image as a PNG picture, and the list of them.
#include "view/split.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "colour/rgb.h"
#include "formats/image_list.h"
#include "formats/little_endian.h"
#include "io/counted.h"
#include "io/output_file.h"
#include "view/png_writer.h"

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

Status makeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return Status::ok();
  return Status::ioError(std::strerror(errno));
}

// Writes image `number` as a PNG picture, row by row.
Status writePicture(TableReader& reader, std::size_t number, const ImageHeader& header, bool sprite,
                    PixelFormat drawAs, ByteSink& png) {
  const std::array<Rgb, 256> colours = paletteAsRgb();
  const std::vector<Rgb> palette(colours.begin(), colours.end());
  PngWriter writer(png);
  Status status = writer.start(header.width, header.height, sprite ? &palette : nullptr);
  std::vector<std::uint8_t> raw(header.width * reader.pixelSize());
  std::vector<Rgb> rgb(sprite ? 0 : header.width);
  for (std::uint32_t y = 0; status.isOk() && y < header.height; ++y) {
    status = reader.readPixels(number, header, std::uint64_t{y} * header.width, header.width,
                               raw.data());
    for (std::size_t x = 0; x < rgb.size(); ++x) rgb[x] = toRgb(loadLe16(&raw[2 * x]), drawAs);
    const auto* row = sprite ? raw.data() : reinterpret_cast<const std::uint8_t*>(rgb.data());
    if (status.isOk()) status = writer.writeRow(row);
  }
  return status.isOk() ? writer.finish() : status;
}

// Writes one file of the split through its own output file.
template <typename Write>
Status writeOne(const std::string& path, const OutputKind& kind, OutputFile::Last last,
                Write write) {
  OutputFile file;
  Status status = file.create(path, kind);
  if (status.isOk()) status = write(file);
  return status.isOk() ? file.commit(last) : status;
}

}  // namespace

std::string splitName(std::size_t index, std::size_t count) {
  return padLeft(std::to_string(index), std::to_string(count).size(), '0') + ".png";
}

Status splitFile(TableReader& reader, const FileReport& report, PixelFormat drawAs,
                 const std::string& folder, std::string& failed, Progress* progress) {
  failed = folder;
  Status status = makeFolder(folder);
  std::string list;
  const bool sprite = report.kind == FileKind::Sprite;
  for (std::size_t k = 0; status.isOk() && k < report.images.size(); ++k) {
    if (progress != nullptr) progress->update(k);
    const ImageHeader& header = report.images[k].header;
    const std::string name = splitName(k, report.images.size());
    const bool empty = header.pixelCount() == 0;
    list += imageListLine({empty ? "" : name, header.width, header.height});
    list += '\n';
    if (empty) continue;
    failed = folder;
    failed += '/';
    failed += name;
    status = writeOne(failed, pngPictureKind(), OutputFile::Last::No, [&](ByteSink& png) {
      return writePicture(reader, k, header, sprite, drawAs, png);
    });
  }
  if (!status.isOk()) return status;
  failed = folder + "/images.txt";
  return writeOne(failed, imageListKind(), OutputFile::Last::Yes,
                  [&](ByteSink& out) { return out.write(list.data(), list.size()); });
}

}  // namespace zendrel
