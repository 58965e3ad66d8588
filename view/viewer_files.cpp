// The kinds of the viewer's files.
#include "view/viewer_files.h"

#include <string>

#include "formats/image_reader.h"
#include "formats/sprite_reader.h"
#include "png/png_writer.h"

namespace zendrel {

// Adds refusals of an image file and of a sprite file with pixels, each named for its message,
// after whatever the kind already refuses.
OutputKind refusingInputs(OutputKind kind) {
  kind.refused.push_back(inputFound(isImageFile, "an image file"));
  kind.refused.push_back(inputFound(isSpriteFileWithPixels, "a sprite file"));
  return kind;
}

OutputKind viewerPictureKind() {
  OutputKind kind =
      refusingInputs({"a picture that zendrel-view wrote", [](std::istream& existing) {
                        return isPngWrittenBy(existing, kViewerSoftware);
                      }});
  // Any PNG picture is refused too, with a hint to remove it first.
  kind.refused.push_back(
      {isPngPicture, "it is a picture that zendrel-view did not write (remove it first)"});
  return kind;
}

}  // namespace zendrel
