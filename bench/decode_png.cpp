// zendrel_decode_png <in.png | @list.txt>...: reads every picture as
// zendrel-pack does and does nothing else, for bench/pack.sh to time the
// decoding alone.
#include <iostream>
#include <string>
#include <vector>

#include "formats/image_list.h"
#include "png/png_reader.h"

int main(int argc, char** argv) {
  std::vector<zendrel::ListedImage> images;
  zendrel::Status status =
      zendrel::expandInputs(std::vector<std::string>(argv + 1, argv + argc), images);
  for (const zendrel::ListedImage& image : images) {
    if (!status.isOk()) break;
    zendrel::PngPicture picture;
    if (!image.isEmpty()) status = zendrel::readPngFile(image.path, picture);
  }
  if (!status.isOk()) std::cerr << status.line() << '\n';
  return status.isOk() ? 0 : 1;
}
