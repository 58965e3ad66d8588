// What the files zendrel-view writes may replace: a file of their own kind
// that the viewer wrote, or an empty one; never a picture of someone's, nor
// the sprite file or image file the command line meant to read.
#pragma once

#include <string_view>

#include "io/output_file.h"

namespace zendrel {

// The text every PNG picture the viewer writes carries in its "Software"
// chunk, which tells it from any other picture.
inline constexpr std::string_view kViewerSoftware = "zendrel-view";

// `kind`, refusing in addition an image file or a sprite file, whose place
// among the arguments the user surely mixed up: "it is a sprite file; are
// the arguments the wrong way round?".
OutputKind refusingInputs(OutputKind kind);

// A PNG picture the viewer wrote, the inputs refused as refusingInputs says,
// and any other picture refused as one the viewer did not write.
OutputKind viewerPictureKind();

}  // namespace zendrel
