// zendrel_make_gradient <out.png>: draws the bundled example picture for
// zendrel-pack, a sky at dusk: deep blue at the top through pale blue to an
// orange horizon, every colour between palette colours, so that it shows
// what each dither does with smooth colour.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "colour/rgb.h"
#include "io/output_file.h"
#include "png/png_writer.h"

namespace zendrel {
namespace {

constexpr std::uint32_t kWidth = 256;
constexpr std::uint32_t kHeight = 96;

struct Stop {
  double at;  // 0 at the top, 1 at the bottom
  Rgb colour;
};

// The sky's colours, top to bottom.
constexpr Stop kStops[] = {
    {0.0, {18, 32, 92}}, {0.45, {70, 130, 200}}, {0.75, {190, 210, 230}}, {1.0, {250, 160, 80}}};

std::uint8_t between(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// The sky's colour at row `y`, the same across the whole row.
Rgb skyAt(std::uint32_t y) {
  const double at = static_cast<double>(y) / (kHeight - 1);
  std::size_t k = 1;
  while (k + 1 < std::size(kStops) && kStops[k].at < at) ++k;
  const Stop& top = kStops[k - 1];
  const Stop& bottom = kStops[k];
  const double t = std::clamp((at - top.at) / (bottom.at - top.at), 0.0, 1.0);
  return {between(top.colour.red, bottom.colour.red, t),
          between(top.colour.green, bottom.colour.green, t),
          between(top.colour.blue, bottom.colour.blue, t)};
}

Status drawSky(ByteSink& out) {
  PngWriter writer(out);
  Status status = writer.start(kWidth, kHeight);
  std::vector<Rgb> row(kWidth);
  for (std::uint32_t y = 0; status.isOk() && y < kHeight; ++y) {
    std::fill(row.begin(), row.end(), skyAt(y));
    status = writer.writeRow(reinterpret_cast<const std::uint8_t*>(row.data()));
  }
  return status.isOk() ? writer.finish() : status;
}

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zendrel_make_gradient <out.png>\n";
    return 2;
  }
  zendrel::OutputFile file;
  zendrel::Status status = file.create(argv[1], zendrel::pngPictureKind(), "picture");
  if (status.isOk()) status = zendrel::drawSky(file);
  if (status.isOk()) status = file.commit();
  if (!status.isOk()) std::cerr << "Could not write " << argv[1] << ": " << status.detail() << '\n';
  return status.isOk() ? 0 : 1;
}
