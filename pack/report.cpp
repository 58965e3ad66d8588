// Wording what was packed.
#include "pack/report.h"

#include <iomanip>
#include <sstream>

#include "base/wording.h"

namespace zendrel {
namespace {

// Fixed notation with two decimals, so 0.406 prints as "0.41" and 3.2 as "3.20".
std::string twoPlaces(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << value;
  return text.str();
}

// "2048 pixels, 12 not palette colours (distance mean 0.41, largest 3.20)";
// the distances only where a pixel was no palette colour.
std::string pixelsAndColours(const MatchStatistics& statistics) {
  // Every pixel counts once, whether opaque or transparent; the transparent share is added in
  // parentheses only when there is one.
  const std::uint64_t pixels = statistics.opaquePixels + statistics.transparentPixels;
  std::string text = counted(pixels, "pixel", "pixels");
  if (statistics.transparentPixels > 0) {
    text += " (" + std::to_string(statistics.transparentPixels) + " transparent)";
  }
  // The count of pixels that matched no palette colour is always given; the mean and largest
  // distance only follow when at least one pixel had a distance.
  text += ", " + counted(statistics.inexactPixels, "not a palette colour", "not palette colours");
  if (statistics.inexactPixels > 0) {
    text += " (distance mean " + twoPlaces(statistics.meanDeltaE) + ", largest " +
            twoPlaces(statistics.largestDeltaE) + ")";
  }
  return text;
}

}  // namespace

std::string pictureLine(const std::string& name, const PngPicture& picture,
                        const PictureReport& report, bool animated) {
  std::string line =
      name + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height);
  if (animated) line += " (animated: its first frame)";
  // A picture packed as a single image gets no tile count; any other count, from the tile cut, is
  // shown.
  if (report.images != 1) line += ", " + counted(report.images, "tile", "tiles");
  if (report.paletteKept) line += ", palette kept";
  return line + ", " + pixelsAndColours(report.statistics);
}

std::string summaryLine(const std::string& output, std::size_t images,
                        const MatchStatistics& statistics) {
  return "Sprite file written: " + output + ": " + counted(images, "image", "images") + ", " +
         pixelsAndColours(statistics);
}

}  // namespace zendrel
