// Collecting a reader's damage into a file report.
#include "view/file_report.h"

#include <algorithm>

namespace zendrel {
namespace {

// Gathers every piece of damage the reader reports, in the order reported, so that inspect can
// sort the pieces once the whole table has been read.
class CollectedDamage : public DamageReporter {
 public:
  bool onDamage(const Damage& damage) override {
    all.push_back(damage);
    return true;
  }
  std::vector<Damage> all;
};

Status inspect(TableReader& reader, FileKind kind, FileReport& report) {
  CollectedDamage damage;
  // The status is kept rather than returned at once, so the report is filled from whatever the
  // reader got to even when reading the table fails.
  Status status = reader.readTable(damage);
  report.kind = kind;
  report.fileSize = reader.fileSize();
  report.imageCount = reader.imageCount();
  for (const ImageHeader& header : reader.headers()) {
    report.images.push_back({header, reader.presentPixels(header), {}});
  }
  // A piece that names an image goes to that image's problems, found by its index among the
  // headers; a piece without one goes to the file's own problems.
  for (const Damage& piece : damage.all) {
    (piece.image ? report.images.at(*piece.image).problems : report.problems).push_back(piece.what);
  }
  return status;
}

}  // namespace

// Joins the problems in order, so {"a", "b"} gives "a; b"; an image with no problems gives "ok".
std::string ImageReport::status() const {
  std::string text;
  for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
  return text.empty() ? "ok" : text;
}

// Counts the images with at least one problem.
std::size_t FileReport::damagedImages() const {
  return static_cast<std::size_t>(std::count_if(
      images.begin(), images.end(), [](const ImageReport& image) { return !image.isSound(); }));
}

Status inspectSpriteFile(SpriteReader& reader, FileReport& report) {
  return inspect(reader, FileKind::Sprite, report);
}

Status inspectImageFile(ImageReader& reader, FileReport& report) {
  Status status = inspect(reader, FileKind::Image, report);
  // Only image files have a format flag, so it is copied here, after the shared inspection.
  report.formatFlag = reader.formatFlag();
  return status;
}

// `reader` takes the new reader even when inspection fails, so the caller can still draw what the
// file holds; any kind other than Sprite is read as an image file.
Status inspectFile(std::istream& file, FileKind kind, std::unique_ptr<TableReader>& reader,
                   FileReport& report) {
  if (kind == FileKind::Sprite) {
    auto sprite = std::make_unique<SpriteReader>(file);
    Status status = inspectSpriteFile(*sprite, report);
    reader = std::move(sprite);
    return status;
  }
  auto image = std::make_unique<ImageReader>(file);
  Status status = inspectImageFile(*image, report);
  reader = std::move(image);
  return status;
}

}  // namespace zendrel
