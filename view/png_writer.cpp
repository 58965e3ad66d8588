// Writing PNG pictures through libpng.
//
// libpng reports an error by calling onError, which must not return: it
// keeps the message and jumps back to the setjmp in guarded(). Between that
// setjmp and the jump stand only libpng's frames, onError and the small step
// lambdas, none of which holds an object with a destructor, so the jump skips
// no destructor. Everything that needs cleaning up lives in the PngWriter and
// is released by its destructor.
#include "view/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <istream>

namespace zendrel {

PngWriter::~PngWriter() { png_destroy_write_struct(&png_, &info_); }

Status PngWriter::start(std::uint32_t width, std::uint32_t height, std::span<const Rgb> palette) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
  if (png_ != nullptr) info_ = png_create_info_struct(png_);
  if (info_ == nullptr) return Status::noMemory("the picture writer could not be set up");
  png_set_write_fn(png_, this, writeData, flushData);
  width_ = width;
  height_ = height;
  for (const Rgb& colour : palette) palette_.push_back({colour.red, colour.green, colour.blue});
  return guarded(
      [](PngWriter& writer, const std::uint8_t*) {
        const bool indexed = !writer.palette_.empty();
        png_set_IHDR(writer.png_, writer.info_, writer.width_, writer.height_, 8,
                     indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (indexed) {
          png_set_PLTE(writer.png_, writer.info_, writer.palette_.data(),
                       static_cast<int>(writer.palette_.size()));
        }
        // A preview's settings: run-length deflate over rows that differ from
        // the row above. A sheet of 65535 images of 16 x 16 takes a third of
        // the time the default settings take, at about the same size.
        png_set_compression_level(writer.png_, 1);
        png_set_compression_strategy(writer.png_, Z_RLE);
        png_set_filter(writer.png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(writer.png_, writer.info_);
      },
      nullptr);
}

Status PngWriter::writeRow(const std::uint8_t* row) {
  return guarded(
      [](PngWriter& writer, const std::uint8_t* row) { png_write_row(writer.png_, row); }, row);
}

Status PngWriter::finish() {
  return guarded(
      [](PngWriter& writer, const std::uint8_t*) { png_write_end(writer.png_, nullptr); }, nullptr);
}

Status PngWriter::guarded(Step step, const std::uint8_t* row) {
  // libpng can report an error only by a jump out of its own frames.
  if (setjmp(jump_) != 0) {  // NOLINT(cert-err52-cpp)
    return written_.isOk() ? Status::ioError(message_) : written_;
  }
  step(*this, row);
  return Status::ok();
}

void PngWriter::onError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  std::strncpy(writer->message_, message, sizeof writer->message_ - 1);
  std::longjmp(writer->jump_, 1);  // NOLINT(cert-err52-cpp): see guarded()
}

void PngWriter::writeData(png_structp png, png_bytep data, std::size_t length) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  writer->written_ = writer->out_.write(data, length);
  if (!writer->written_.isOk()) png_error(png, "the picture could not be written");
}

OutputKind pngPictureKind() {
  return {"a PNG picture", [](std::istream& existing) {
            png_byte signature[8] = {};
            existing.read(reinterpret_cast<char*>(signature), sizeof signature);
            return existing.gcount() == sizeof signature &&
                   png_sig_cmp(signature, 0, sizeof signature) == 0;
          }};
}

}  // namespace zendrel
