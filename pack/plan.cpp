// Planning a run from the inputs and the pictures' headers.
#include "pack/plan.h"

#include <fstream>

#include "formats/image_reader.h"
#include "formats/sprite_reader.h"
#include "io/input_file.h"

namespace zendrel {
namespace {

// Why the file at `path`, which is no PNG picture, is not one, when it is a
// file the other programs take: a sprite file or an image file.
Status whatItIs(const std::string& path, FileSystem& fileSystem) {
  constexpr std::string_view kSplit = "; zendrel-view --split makes pictures of its images";
  std::ifstream file;
  if (!openRegularFile(path, file, fileSystem).isOk()) return Status::ok();
  if (isSpriteFileWithPixels(file)) {
    return Status::wrongKind("it is a sprite file" + std::string(kSplit));
  }
  file.clear();
  file.seekg(0);
  if (isImageFile(file)) return Status::wrongKind("it is an image file" + std::string(kSplit));
  return Status::ok();
}

// Reads the header of the picture at `path` into `header`; the failure names
// the picture.
Status readHeader(const std::string& path, FileSystem& fileSystem, PngHeader& header) {
  Status status = readPngHeader(path, header, {}, fileSystem);
  if (status.code() == Status::Code::Damaged) {
    if (Status kind = whatItIs(path, fileSystem); !kind.isOk()) {
      return std::move(kind.about(path, "PNG picture", "read"));
    }
  }
  return std::move(status.about(path, "picture", "read"));
}

Status tooManyImages() {
  return Status::tooLarge("the pictures make more than the " + std::to_string(kMaxImageCount) +
                          " images a sprite file can hold");
}

}  // namespace

Status planPacking(const std::vector<ListedImage>& listed, const PackSettings& settings,
                   FileSystem& fileSystem, PackPlan& plan) {
  plan = {};
  for (const ListedImage& image : listed) {
    PlannedInput input{image, {}};
    if (image.isEmpty()) {
      plan.sizes.push_back({image.width, image.height, {}});
    } else {
      Status status = readHeader(image.path, fileSystem, input.header);
      Cut cut;
      if (status.isOk())
        status = cutOf(input.header.width, input.header.height, settings.tile, cut);
      // "Picture too large: <path>: ..." when it cannot be one image; "Could
      // not pack <path>: ..." when it does not suit the options.
      const bool tooLarge = status.code() == Status::Code::TooLarge;
      if (!status.isOk()) {
        status.about(image.path, tooLarge ? "picture" : "", "pack");
        return status;
      }
      if (plan.sizes.size() + cut.count() > kMaxImageCount) return tooManyImages();
      plan.sizes.insert(plan.sizes.end(), cut.count(), {cut.size.width, cut.size.height, {}});
      plan.rows += input.header.height;
    }
    if (plan.sizes.size() > kMaxImageCount) return tooManyImages();
    plan.inputs.push_back(std::move(input));
  }
  std::vector<ImageHeader> headers;
  return planSpriteHeaders(plan.sizes, headers);
}

}  // namespace zendrel
