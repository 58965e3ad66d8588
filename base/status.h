// The outcome of an operation that can fail: ok, or a kind of failure with a
// sentence that says what went wrong and the file it concerns, from which
// line() words the one line that reports it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zendrel {

class [[nodiscard]] Status {
 public:
  // Damaged: a file's contents are wrong. TooLarge: more than a format or a
  // limit can hold. NoMemory: memory could not be had. IoError: the system
  // refused a call, or a file changed while it was read. WrongKind: a file of
  // another kind stands where one is to be written, or is given to be read.
  // Unsuitable: a sound input
  // that does not suit what was asked of it.
  enum class Code { Ok, Damaged, TooLarge, NoMemory, IoError, WrongKind, Unsuitable };

  Status() = default;
  static Status ok() { return Status(); }
  static Status damaged(std::string detail) { return {Code::Damaged, std::move(detail)}; }
  static Status tooLarge(std::string detail) { return {Code::TooLarge, std::move(detail)}; }
  static Status noMemory(std::string detail) { return {Code::NoMemory, std::move(detail)}; }
  static Status ioError(std::string detail) { return {Code::IoError, std::move(detail)}; }
  static Status wrongKind(std::string detail) { return {Code::WrongKind, std::move(detail)}; }
  static Status unsuitable(std::string detail) { return {Code::Unsuitable, std::move(detail)}; }

  bool isOk() const { return code_ == Code::Ok; }
  Code code() const { return code_; }
  // What went wrong, without naming the file: "image 3 needs bytes 4 to 9, ...".
  const std::string& detail() const { return detail_; }
  const std::string& path() const { return path_; }

  // Names the file a failure concerns: `path` as typed, what the file is
  // (`what`: "sprite file", or empty) and what was being done with it
  // (`doing`: "read", "write", "pack"). A status that names its file already
  // keeps it, so the operation closest to the file names it; ok stays ok.
  Status& about(std::string_view path, std::string_view what, std::string_view doing) &;
  Status&& about(std::string_view path, std::string_view what, std::string_view doing) && {
    return std::move(about(path, what, doing));
  }

  // The line that reports the failure, by its kind:
  //   Damaged     "Damaged <what>: <path>: <detail>"
  //   TooLarge    "<What> too large: <path>: <detail>"
  //   NoMemory    "Out of memory: <path>: <detail>"
  //   IoError     "Could not <doing> <what>: <path>: <detail>"
  //   Unsuitable  the same
  //   WrongKind   "Will not replace <path>: <detail>", or, for a file read,
  //               "Not a <what>: <path>: <detail>"
  // leaving out what is not known (": <path>" for a status that names no file,
  // ": <detail>" for one without). A file that could not be opened or created
  // is named without the system's reason, as the programs always said it:
  // "Could not open sprite file: <path>". Empty for ok.
  std::string line() const;

 private:
  Status(Code code, std::string detail) : code_(code), detail_(std::move(detail)) {}

  Code code_ = Code::Ok;
  std::string detail_;
  std::string path_;
  std::string what_;
  std::string doing_;
  bool named_ = false;
};

}  // namespace zendrel
