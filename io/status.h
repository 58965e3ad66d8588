// The outcome of an operation that can fail: ok, or a kind of failure and a
// sentence that says what went wrong (without naming the file; the caller
// knows which file it handed over).
#pragma once

#include <string>
#include <utility>

namespace zendrel {

class Status {
 public:
  // Damaged: a file's contents are wrong. TooLarge: more than a format can
  // hold. NoMemory: memory could not be had. IoError: the system refused a
  // call. WrongKind: a file of another kind stands where one is to be written.
  enum class Code { Ok, Damaged, TooLarge, NoMemory, IoError, WrongKind };

  Status() = default;
  static Status ok() { return Status(); }
  static Status damaged(std::string detail) { return {Code::Damaged, std::move(detail)}; }
  static Status tooLarge(std::string detail) { return {Code::TooLarge, std::move(detail)}; }
  static Status noMemory(std::string detail) { return {Code::NoMemory, std::move(detail)}; }
  static Status ioError(std::string detail) { return {Code::IoError, std::move(detail)}; }
  static Status wrongKind(std::string detail) { return {Code::WrongKind, std::move(detail)}; }

  bool isOk() const { return code_ == Code::Ok; }
  Code code() const { return code_; }
  const std::string& detail() const { return detail_; }

 private:
  Status(Code code, std::string detail) : code_(code), detail_(std::move(detail)) {}

  Code code_ = Code::Ok;
  std::string detail_;
};

}  // namespace zendrel
