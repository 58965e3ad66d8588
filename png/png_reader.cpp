// Reading PNG pictures through libpng's low-level interface, which leaves
// stored values alone unless asked to convert them (no gamma handling is
// ever asked for), from a stream a block at a time, whole or a band of rows
// at a time. Every call into libpng is guarded (see png_guard.h); the
// picture's memory is allocated outside the guarded steps.
#include "png/png_reader.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "base/allocation.h"
#include "io/input_file.h"
#include "png/png_guard.h"

namespace zendrel {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kIhdrEnd = 24;  // after the IHDR chunk's width and height
// The most libpng may allocate for one chunk.
constexpr png_alloc_size_t kChunkMallocMax = std::size_t{8} << 20;
// How much libpng may read after the last row's data before the last row is
// returned. libpng inflates, and throws away, all the rest of the zlib stream
// then; a sound file has a few bytes left, but 4 MB of crafted data inflate
// to 4 GiB and keep it busy for seconds.
constexpr std::size_t kMaxPastRows = std::size_t{64} << 10;
// The longest file readPngFile reads.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 31;

// TooLarge unless a picture of `width` × `height` pixels lies within `limits`.
Status checkSize(std::uint32_t width, std::uint32_t height, const PngLimits& limits) {
  if (width <= limits.maxSide && height <= limits.maxSide &&
      std::uint64_t{width} * height <= limits.maxPixels) {
    return Status::ok();
  }
  return Status::tooLarge("it claims " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels, more than " + std::to_string(limits.maxSide) +
                          " on a side or " + std::to_string(limits.maxPixels) + " in all");
}

}  // namespace

namespace detail {

// One PNG picture on its way through libpng, signature already checked, read
// from a stream as libpng asks for its bytes.
class PngDecoder {
 public:
  // The picture is the first `size` bytes of `file`, which stands just past
  // the signature.
  PngDecoder(std::istream& file, std::uint64_t size) : file_(file), size_(size) {}
  ~PngDecoder() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  // Reads the chunks up to the image data, letting libpng take pictures
  // within `limits` only. Then the size can be asked.
  Status readHeader(const PngLimits& limits);
  std::uint32_t width() const { return png_get_image_width(png_, info_); }
  std::uint32_t height() const { return png_get_image_height(png_, info_); }
  bool indexed() const { return png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE; }
  bool interlaced() const { return png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE; }
  // Sets libpng up to hand out rows: a palette picture's as indices, any
  // other's as RGBA pixels.
  Status startRows();
  // Reads every row into `picture`, sized for it: a palette picture's into
  // its indices, any other's into its RGBA pixels.
  Status readAllRows(PngPicture& picture);
  // Reads the next `rows` rows of a picture that is not interlaced into
  // `pixels`.
  Status readRows(std::uint8_t* pixels, std::uint32_t rows);
  // Reads the chunks after the image data, up to IEND.
  Status readEnd();
  // Copies the PLTE and tRNS entries of a palette picture.
  void copyPalette(PngPicture& picture) const;

 private:
  template <typename Step>
  Status guarded(const char* cutShort, const Step& step);
  void setUp(const PngLimits& limits);
  void chooseTransformations();
  void setUpRows();
  void readPasses();
  void readBand();
  static void readData(png_structp png, png_bytep data, std::size_t length);
  static void onRowInflated(png_structp png, png_row_infop /*row*/, png_bytep /*data*/);

  std::istream& file_;
  std::uint64_t size_ = 0;
  std::uint64_t at_ = kSignatureBytes;
  const char* cutShort_ = "";  // what to say when the bytes run out now
  bool readFailed_ = false;    // the file could not be read: an IoError
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int passes_ = 1;
  std::uint8_t* pixels_ = nullptr;
  std::size_t rowBytes_ = 0;
  std::uint32_t bandRows_ = 0;
  std::uint32_t rowsRead_ = 0;
  bool readingRows_ = false;
  std::uint64_t rowsToInflate_ = 0;  // once 0, libpng reads past the last row
  std::size_t pastRowsLeft_ = kMaxPastRows;
  PngGuard guard_;
};

Status PngDecoder::readHeader(const PngLimits& limits) {
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &guard_, PngGuard::onError,
                                PngGuard::onWarning);
  if (png_ != nullptr) info_ = png_create_info_struct(png_);
  if (info_ == nullptr) return Status::noMemory("the picture reader could not be set up");
  setUp(limits);
  Status status = guarded("it ends before its image data", [this] { png_read_info(png_, info_); });
  // The size libpng read, checked again before anything is allocated for it.
  return status.isOk() ? checkSize(width(), height(), limits) : status;
}

void PngDecoder::setUp(const PngLimits& limits) {
  png_set_read_fn(png_, this, readData);
  png_set_sig_bytes(png_, static_cast<int>(kSignatureBytes));
  png_set_benign_errors(png_, 1);  // what libpng calls benign is only a warning
  // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unread, so no
  // gamma or colour-profile chunk can touch a value and no text or profile is
  // inflated.
  png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png_, kChunkMallocMax);
  // The header's claim is checked before libpng starts (checkClaim), with a
  // message that names the numbers; libpng's own limit only backs it up.
  png_set_user_limits(png_, limits.maxSide, limits.maxSide);
}

Status PngDecoder::startRows() {
  rowBytes_ = std::size_t{width()} * (indexed() ? 1 : 4);
  return guarded("it ends before its last row", [this] { setUpRows(); });
}

Status PngDecoder::readAllRows(PngPicture& picture) {
  Status status = startRows();
  pixels_ = indexed() ? picture.indices.data() : picture.rgba.data();
  if (status.isOk()) {
    status = guarded("it ends before its last row", [this] { readPasses(); });
  }
  return status;
}

Status PngDecoder::readRows(std::uint8_t* pixels, std::uint32_t rows) {
  pixels_ = pixels;
  bandRows_ = rows;
  return guarded("it ends before its last row", [this] { readBand(); });
}

void PngDecoder::chooseTransformations() {
  if (indexed()) {
    png_set_packing(png_);  // one index a byte
    return;
  }
  png_set_expand(png_);  // grey of 1, 2 and 4 bits to 8; tRNS to alpha
  png_set_gray_to_rgb(png_);
  png_set_scale_16(png_);  // (v × 255 + 32767) / 65535, exactly
  png_set_add_alpha(png_, 0xFFFF, PNG_FILLER_AFTER);
}

// How many rows libpng inflates: every row, or of an interlaced picture
// (7 passes) the rows of each pass that has pixels in them.
std::uint64_t rowsWithPixels(std::uint32_t width, std::uint32_t height, int passes) {
  if (passes == 1) return height;
  std::uint64_t rows = 0;
  for (int pass = 0; pass < passes; ++pass) {
    if (PNG_PASS_COLS(width, pass) > 0) rows += PNG_PASS_ROWS(height, pass);
  }
  return rows;
}

void PngDecoder::setUpRows() {
  chooseTransformations();
  png_set_read_user_transform_fn(png_, onRowInflated);
  passes_ = png_set_interlace_handling(png_);
  png_read_update_info(png_, info_);
  rowsToInflate_ = rowsWithPixels(width(), height(), passes_);
  readingRows_ = true;
}

// Each pass fills in its own pixels of the rows and leaves the others be.
void PngDecoder::readPasses() {
  for (int pass = 0; pass < passes_; ++pass) {
    for (std::uint32_t y = 0; y < height(); ++y) {
      png_read_row(png_, pixels_ + y * rowBytes_, nullptr);
    }
  }
  readingRows_ = false;
}

void PngDecoder::readBand() {
  for (std::uint32_t y = 0; y < bandRows_; ++y) {
    png_read_row(png_, pixels_ + y * rowBytes_, nullptr);
  }
  rowsRead_ += bandRows_;
  readingRows_ = rowsRead_ < height();
}

Status PngDecoder::readEnd() {
  return guarded("it ends before its IEND chunk", [this] { png_read_end(png_, nullptr); });
}

void PngDecoder::copyPalette(PngPicture& picture) const {
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png_, info_, &entries, &count);
  for (int k = 0; k < count; ++k) {
    picture.palette.push_back({entries[k].red, entries[k].green, entries[k].blue});
  }
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_get_tRNS(png_, info_, &alphas, &alphaCount, nullptr);
  if (alphas != nullptr) picture.paletteAlpha.assign(alphas, alphas + alphaCount);
}

template <typename Step>
Status PngDecoder::guarded(const char* cutShort, const Step& step) {
  cutShort_ = cutShort;
  if (guard_.run(step)) return Status::ok();
  return readFailed_ ? Status::ioError(guard_.message()) : Status::damaged(guard_.message());
}

void PngDecoder::readData(png_structp png, png_bytep data, std::size_t length) {
  auto* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
  if (decoder->size_ - decoder->at_ < length) png_error(png, decoder->cutShort_);
  if (decoder->readingRows_ && decoder->rowsToInflate_ == 0) {
    if (length > decoder->pastRowsLeft_) {
      png_error(png, "its image data goes on far past its last row");
    }
    decoder->pastRowsLeft_ -= length;
  }
  decoder->file_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
  if (static_cast<std::size_t>(decoder->file_.gcount()) != length) {
    decoder->readFailed_ = true;
    png_error(png, "it could not be read whole");
  }
  decoder->at_ += length;
}

void PngDecoder::onRowInflated(png_structp png, png_row_infop /*row*/, png_bytep /*data*/) {
  auto* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
  if (decoder->rowsToInflate_ > 0) --decoder->rowsToInflate_;
}

}  // namespace detail

namespace {

using detail::PngDecoder;

// TooLarge when the IHDR chunk claims more than `limits` allow: looked at
// before libpng reads anything, so that the claim is refused at once,
// whatever follows it. Damaged when the first chunk is not IHDR, as a PNG
// picture's must be: libpng would pass over another chunk before it.
Status checkClaim(std::span<const std::uint8_t> bytes, const PngLimits& limits) {
  constexpr std::size_t kIhdrType = 12;              // after the signature and the chunk's length
  if (bytes.size() < kIhdrEnd) return Status::ok();  // libpng says what is wrong
  if (std::memcmp(&bytes[kIhdrType], "IHDR", 4) != 0) {
    return Status::damaged("its first chunk is not IHDR");
  }
  const png_uint_32 width = png_get_uint_32(&bytes[16]);
  const png_uint_32 height = png_get_uint_32(&bytes[20]);
  // Sizes past 31 bits are no PNG picture's at all, and damage for libpng.
  if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return Status::ok();
  return checkSize(width, height, limits);
}

// Sizes `picture` for the decoder's picture: its RGBA pixels and, for a
// palette picture, its indices.
Status allocate(PngPicture& picture, const PngDecoder& decoder) {
  picture.width = decoder.width();
  picture.height = decoder.height();
  const std::uint64_t pixels = std::uint64_t{picture.width} * picture.height;
  const std::uint64_t bytes = pixels * (decoder.indexed() ? 5 : 4);
  try {
    picture.rgba.resize(pixels * 4);
    if (decoder.indexed()) picture.indices.resize(pixels);
  } catch (const std::bad_alloc&) {
    return outOfMemory("its " + std::to_string(pixels) + " pixels", false, bytes);
  }
  return Status::ok();
}

// Each pixel's RGBA from its index: the PLTE entry with its tRNS alpha, or
// 255 past the tRNS entries; opaque black past the PLTE entries, as libpng's
// own palette expansion gives.
void lookUpIndices(PngPicture& picture) {
  std::array<std::array<std::uint8_t, 4>, 256> table{};
  table.fill({0, 0, 0, 255});
  for (std::size_t k = 0; k < picture.palette.size(); ++k) {
    const Rgb& entry = picture.palette[k];
    const bool hasAlpha = k < picture.paletteAlpha.size();
    const std::uint8_t alpha = hasAlpha ? picture.paletteAlpha[k] : std::uint8_t{255};
    table[k] = {entry.red, entry.green, entry.blue, alpha};
  }
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    std::memcpy(&picture.rgba[4 * i], table[picture.indices[i]].data(), 4);
  }
}

// Reads the rest of the picture, after the chunks before its image data, into
// `picture`, which is empty.
Status decodeRest(PngDecoder& decoder, PngPicture& picture) {
  Status status = allocate(picture, decoder);
  if (status.isOk()) status = decoder.readAllRows(picture);
  if (status.isOk()) status = decoder.readEnd();
  if (status.isOk() && decoder.indexed()) {
    decoder.copyPalette(picture);
    lookUpIndices(picture);
  }
  return status;
}

// Damaged unless `start`, the picture's first bytes (24 or all there are),
// begins with the PNG signature; TooLarge as checkClaim says.
Status checkStart(std::span<const std::uint8_t> start, const PngLimits& limits) {
  if (start.size() < kSignatureBytes || png_sig_cmp(start.data(), 0, kSignatureBytes) != 0) {
    return Status::damaged("it is not a PNG picture");
  }
  return checkClaim(start, limits);
}

// Reads the first bytes of `file`, of `size` bytes, that checkStart looks at,
// and checks them.
Status readStart(std::istream& file, std::uint64_t size, const PngLimits& limits) {
  std::array<std::uint8_t, kIhdrEnd> start{};
  const auto length = static_cast<std::streamsize>(std::min<std::uint64_t>(size, kIhdrEnd));
  file.read(reinterpret_cast<char*>(start.data()), length);
  if (file.gcount() != length) return Status::ioError("it could not be read whole");
  file.seekg(kSignatureBytes);
  return checkStart(std::span(start).first(static_cast<std::size_t>(length)), limits);
}

// The heads of the chunks after IHDR, up to the image data: whether one is
// acTL, the chunk of an animated picture.
bool isAnimated(std::istream& file) {
  constexpr int kMostChunks = 64;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    std::array<std::uint8_t, 8> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    if (file.gcount() != static_cast<std::streamsize>(head.size())) return false;
    if (std::memcmp(&head[4], "acTL", 4) == 0) return true;
    if (std::memcmp(&head[4], "IDAT", 4) == 0) return false;
    file.seekg(std::streamoff{png_get_uint_32(head.data())} + 4, std::ios::cur);  // data, CRC
  }
  return false;
}

}  // namespace

Status readPngHeader(const std::string& path, PngHeader& header, const PngLimits& limits,
                     FileSystem& fileSystem) {
  constexpr std::size_t kIhdrChunkEnd = 33;  // the signature, IHDR and its CRC
  std::ifstream file;
  Status status = openRegularFile(path, file, fileSystem);
  if (!status.isOk()) return status;
  std::array<std::uint8_t, kIhdrChunkEnd> start{};
  file.read(reinterpret_cast<char*>(start.data()), start.size());
  const auto length = static_cast<std::size_t>(file.gcount());
  status = checkStart(std::span(start).first(std::min(length, kIhdrEnd)), limits);
  if (!status.isOk()) return status;
  const png_uint_32 width = png_get_uint_32(&start[16]);
  const png_uint_32 height = png_get_uint_32(&start[20]);
  if (length < kIhdrChunkEnd) return Status::damaged("it ends before its image data");
  if (png_get_uint_32(&start[8]) != 13 || width == 0 || height == 0 || width > PNG_UINT_31_MAX ||
      height > PNG_UINT_31_MAX) {
    return Status::damaged("its IHDR chunk is not sound");
  }
  header = {width, height, start[25] == PNG_COLOR_TYPE_PALETTE, start[28] != PNG_INTERLACE_NONE,
            isAnimated(file)};
  return Status::ok();
}

Status readPng(std::istream& in, PngPicture& picture, const PngLimits& limits) {
  PngFileReader reader;
  const Status status = reader.open(in, limits);
  return status.isOk() ? reader.readPicture(picture) : status;
}

Status readPngFile(const std::string& path, PngPicture& picture, const PngLimits& limits,
                   FileSystem& fileSystem) {
  PngFileReader reader;
  const Status status = reader.open(path, limits, fileSystem);
  return status.isOk() ? reader.readPicture(picture) : status;
}

PngFileReader::PngFileReader() = default;
PngFileReader::~PngFileReader() = default;

Status PngFileReader::open(const std::string& path, const PngLimits& limits,
                           FileSystem& fileSystem) {
  // libpng asks for a few KiB at a time. Through a buffer as large as the
  // file, up to kMostBufferBytes, the file is read in one call to the system
  // or one a MiB, not thousands (each of which, in the page with threads, is
  // handed to another thread and waits for it).
  struct stat info {};
  if (fileSystem.stat(path.c_str(), &info) == 0 && info.st_size > 0) {
    const auto bytes = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), kMostBufferBytes));
    buffer_.reset(new (std::nothrow) char[bytes]);
    if (buffer_) file_.rdbuf()->pubsetbuf(buffer_.get(), static_cast<std::streamsize>(bytes));
  }
  Status status = openRegularFile(path, file_, fileSystem);
  return status.isOk() ? open(file_, limits) : status;
}

Status PngFileReader::open(std::istream& in, const PngLimits& limits) {
  std::uint64_t size = 0;
  Status status = streamSizeWithin(in, kMaxFileBytes, size);
  if (status.isOk()) status = readStart(in, size, limits);
  if (!status.isOk()) return status;
  decoder_ = std::make_unique<PngDecoder>(in, size);
  status = decoder_->readHeader(limits);
  if (!status.isOk()) return status;
  header_ = {decoder_->width(), decoder_->height(), decoder_->indexed(), decoder_->interlaced()};
  return status;
}

Status PngFileReader::readPicture(PngPicture& picture) {
  PngPicture read;
  Status status = decodeRest(*decoder_, read);
  if (status.isOk()) picture = std::move(read);
  return status;
}

Status PngFileReader::readRows(std::span<std::uint8_t> rgba) {
  if (!rowsStarted_) failure_ = decoder_->startRows();
  rowsStarted_ = true;
  const std::size_t rowBytes = std::size_t{4} * header_.width;
  if (failure_.isOk()) {
    failure_ = decoder_->readRows(rgba.data(), static_cast<std::uint32_t>(rgba.size() / rowBytes));
  }
  return failure_;
}

Status PngFileReader::finish() {
  if (failure_.isOk()) failure_ = decoder_->readEnd();
  return failure_;
}

}  // namespace zendrel
