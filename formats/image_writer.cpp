// Laying out and writing an image file.
#include "formats/image_writer.h"

#include "colour/palette.h"
#include "formats/field_writer.h"
#include "formats/image_format.h"

namespace zendrel {

Status planImageHeaders(const std::vector<ImageHeader>& spriteHeaders,
                        std::vector<ImageHeader>& headers, std::uint64_t& pixelCount) {
  // Seeded with the image count, so the first offset is the table end, for instance 22 for two
  // images.
  PackedOffsets offsets(kImageLayout, spriteHeaders.size());
  headers.clear();
  headers.reserve(spriteHeaders.size());
  pixelCount = 0;
  for (std::size_t k = 0; k < spriteHeaders.size(); ++k) {
    const ImageHeader& sprite = spriteHeaders[k];
    // place appends the header at the next offset, keeping the sprite's width and height. For
    // sprites of 2 × 1 and 1 × 2 the offsets are 22 and 26.
    Status placed = offsets.place(k, sprite.width, sprite.height, "an image file", headers);
    if (!placed.isOk()) {
      // The headers placed so far are dropped so that a failure leaves `headers` empty.
      headers.clear();
      return placed;
    }
    pixelCount += sprite.pixelCount();
  }
  return Status::ok();
}

namespace {

// The format flag, the image count and the header list, of a file of
// `pixels` pixels in all.
void putTable(FieldWriter& out, const std::vector<ImageHeader>& headers, PixelFormat format,
              std::uint64_t pixels) {
  // Reserves the exact file size: 22 + 2 × 4 = 30 bytes for two images of 4 pixels in all.
  out.reserve(kImageLayout.tableEnd(headers.size()) + kImageLayout.pixelSize * pixels);
  out.put32(formatFlag(format));
  out.put16(static_cast<std::uint32_t>(headers.size()));
  for (const ImageHeader& header : headers) out.putHeader(header);
}

}  // namespace

Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      std::span<const std::uint8_t> indices, PixelFormat format) {
  FieldWriter out(image);
  // Here one index stands for each pixel, all images one after another, so the index count is the
  // pixel total.
  putTable(out, headers, format, indices.size());
  out.putPixels(indices.data(), indices.size(), pixelBytes(paletteOf(format)));
  return out.finish();
}

Status writeImageFile(ByteSink& image, const std::vector<ImageHeader>& headers,
                      const std::vector<IndexedImage>& images, PixelFormat format) {
  std::uint64_t pixels = 0;
  // The pixel total is summed first so that putTable can reserve the whole file before any image
  // is written.
  for (const IndexedImage& indexed : images) pixels += indexed.indices.size();
  FieldWriter out(image);
  putTable(out, headers, format, pixels);
  const PixelBytes bytes = pixelBytes(paletteOf(format));
  for (const IndexedImage& indexed : images) {
    // The images are written in vector order, which must match the header order for the offsets to
    // hold.
    out.putPixels(indexed.indices.data(), indexed.indices.size(), bytes);
  }
  return out.finish();
}

}  // namespace zendrel
