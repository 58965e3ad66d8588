// zendrel_decode_png <in.png | @list.txt>...: reads every picture as
// zendrel-pack does and does nothing else, for bench/pack.sh to time the
// decoding alone.
#include <iostream>
#include <string>
#include <vector>

#include "pack/inputs.h"
#include "pack/png_reader.h"

int main(int argc, char** argv) {
  const std::vector<std::string> inputs(argv + 1, argv + argc);
  std::vector<zendrel::ListedImage> images;
  std::string list;
  zendrel::Status status = zendrel::expandInputs(inputs, images, list);
  for (const zendrel::ListedImage& image : images) {
    if (!status.isOk()) break;
    zendrel::PngPicture picture;
    if (!image.isEmpty()) status = zendrel::readPngFile(image.path, picture);
  }
  if (!status.isOk()) std::cerr << "Could not decode: " << status.detail() << '\n';
  return status.isOk() ? 0 : 1;
}
