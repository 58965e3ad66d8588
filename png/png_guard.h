// libpng reports an error by calling an error function that must not return.
// PngGuard is that function and the place it jumps back to: every call into
// libpng goes through run(), and an error ends the step with libpng's message.
//
// Between the setjmp in run() and the jump stand only libpng's frames, the
// guard's error function, the data callbacks and the step, none of which may
// hold an object with a destructor, so the jump skips no destructor. What
// needs cleaning up lives in the object that owns the guard and is released
// by its destructor.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace zendrel {

class PngGuard {
 public:
  // The error and warning functions to give png_create_read_struct or
  // png_create_write_struct, with the guard as the error pointer.
  static void onError(png_structp png, png_const_charp message) {
    auto* guard = static_cast<PngGuard*>(png_get_error_ptr(png));
    std::strncpy(guard->message_, message, sizeof guard->message_ - 1);
    std::longjmp(guard->jump_, 1);  // NOLINT(cert-err52-cpp): see above
  }
  static void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

  // Runs `step`, which calls libpng; false when libpng reported an error in
  // it, whose message message() then holds.
  template <typename Step>
  bool run(const Step& step) {
    if (setjmp(jump_) != 0) return false;  // NOLINT(cert-err52-cpp): see above
    step();
    return true;
  }

  const char* message() const { return message_; }

 private:
  std::jmp_buf jump_;
  char message_[200] = "";
};

}  // namespace zendrel
