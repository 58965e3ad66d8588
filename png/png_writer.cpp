// Writing PNG pictures through libpng, every call guarded (see png_guard.h).
#include "png/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>

namespace zendrel {

PngWriter::~PngWriter() { png_destroy_write_struct(&png_, &info_); }

Status PngWriter::start(std::uint32_t width, std::uint32_t height, std::span<const Rgb> palette) {
  // guard_ is given to libpng with its error and warning handlers, so libpng's failures in the
  // later guarded calls come back through guard_.
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &guard_, PngGuard::onError,
                                 PngGuard::onWarning);
  // info_ is created only when png_ was, so one check of info_ and block_ covers all three
  // allocations.
  if (png_ != nullptr) info_ = png_create_info_struct(png_);
  block_.reset(new (std::nothrow) std::uint8_t[kBlockBytes]);
  if (info_ == nullptr || !block_)
    return Status::noMemory("the picture writer could not be set up");
  // libpng's output goes through writeData into block_, with this writer as libpng's io pointer.
  png_set_write_fn(png_, this, writeData, flushData);
  width_ = width;
  height_ = height;
  for (const Rgb& colour : palette) palette_.push_back({colour.red, colour.green, colour.blue});
  return guarded([this] {
    // An empty palette selects RGB at three bytes per pixel; a width of 3 then takes rows of 9
    // bytes.
    const bool indexed = !palette_.empty();
    png_set_IHDR(png_, info_, width_, height_, 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png_, info_, palette_.data(), static_cast<int>(palette_.size()));
    if (!software_.empty()) {
      png_text text{};
      text.compression = PNG_TEXT_COMPRESSION_NONE;
      text.key = const_cast<png_charp>("Software");  // NOLINT: libpng takes no const
      // software_ lives as long as the writer, so this pointer stays valid while png_write_info
      // runs.
      text.text = software_.data();
      text.text_length = software_.size();
      png_set_text(png_, info_, &text, 1);
    }
    // A preview's settings: run-length deflate over rows that differ from
    // the row above. A sheet of 65535 images of 16 x 16 takes a third of
    // the time the default settings take, at about the same size.
    png_set_compression_level(png_, 1);
    png_set_compression_strategy(png_, Z_RLE);
    png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png_, info_);
  });
}

Status PngWriter::writeRow(const std::uint8_t* row) {
  // rows_ is counted before libpng runs, so a row that fails still uses one of the height's
  // places; too few rows show up as libpng's error at finish.
  if (rows_ == height_) return Status::ioError("a row past the picture's last was given");
  ++rows_;
  return guarded([this, row] { png_write_row(png_, row); });
}

Status PngWriter::finish() {
  // The last partial block reaches the sink only through handOver, and only after png_write_end
  // succeeded.
  const Status status = guarded([this] { png_write_end(png_, nullptr); });
  return status.isOk() ? handOver() : status;
}

Status PngWriter::handOver() {
  // After the sink's first failure nothing more is written, and that failure is returned again;
  // used_ is reset either way.
  if (written_.isOk() && used_ > 0) written_ = out_.write(block_.get(), used_);
  used_ = 0;
  return written_;
}

template <typename Step>
Status PngWriter::guarded(const Step& step) {
  if (guard_.run(step)) return Status::ok();
  // A sink failure outranks libpng's message, so "No space left on device" comes back rather than
  // the text writeData gives png_error.
  return written_.isOk() ? Status::ioError(guard_.message()) : written_;
}

void PngWriter::writeData(png_structp png, png_bytep data, std::size_t length) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  while (length > 0) {
    // With used_ at 65000 and length 1000, 536 bytes fill the block, it is handed over, and the
    // other 464 start the next.
    const std::size_t take = std::min(length, kBlockBytes - writer->used_);
    std::memcpy(writer->block_.get() + writer->used_, data, take);
    writer->used_ += take;
    data += take;
    length -= take;
    if (writer->used_ == kBlockBytes && !writer->handOver().isOk()) {
      // png_error does not return; the failure reaches guarded, which returns written_.
      png_error(png, "the picture could not be written");
    }
  }
}

bool isPngPicture(std::istream& existing) {
  png_byte signature[8] = {};
  existing.read(reinterpret_cast<char*>(signature), sizeof signature);
  return existing.gcount() == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0;
}

bool isPngWrittenBy(std::istream& existing, std::string_view software) {
  constexpr int kMostChunks = 64;
  // A tEXt chunk's data is the keyword, a zero byte and the text, so a whole chunk compares at
  // once.
  const std::string wanted = std::string("Software") + '\0' + std::string(software);
  if (!isPngPicture(existing)) return false;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    png_byte head[8] = {};
    existing.read(reinterpret_cast<char*>(head), sizeof head);
    if (existing.gcount() != sizeof head) return false;
    const png_uint_32 length = png_get_uint_32(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    if (type == "IDAT" || type == "IEND") return false;
    // A tEXt of another length, such as "zendrel-viewer", is skipped unread.
    if (type == "tEXt" && length == wanted.size()) {
      std::string text(length, '\0');
      existing.read(text.data(), length);
      if (text == wanted) return true;
      existing.seekg(4, std::ios::cur);  // its CRC
    } else {
      // Skips the chunk's data and its 4-byte CRC, landing on the next chunk's head.
      existing.seekg(std::streamoff{length} + 4, std::ios::cur);
    }
  }
  return false;
}

OutputKind pngPictureKind() { return {"a PNG picture", isPngPicture}; }

}  // namespace zendrel
