// The page's way into the three programs: the C functions its worker calls to
// run one of them with a command line over the files of the module's memory
// file system, and to read back what it printed; the contact sheet it draws
// for showing goes to the page's hooks as it is drawn.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "io/program.h"
#include "pack/run.h"
#include "view/run.h"
#include "web/shown_sheet.h"
#include "web/terminal_lines.h"

namespace {

// Hands a progress line ("packing out.spr: 45%", or empty once the work
// ended) to the page's onProgress, when it gave one.
EM_JS(void, showProgress, (const char* line), {
  if (Module["onProgress"]) Module["onProgress"](UTF8ToString(line));
});

// Hand the contact sheet drawn for showing to the page's onSheetStart
// (width, height), onSheetRows (top row, rows, their RGBA bytes: a view of
// the module's memory, valid during the call) and onSheetEnd, once it is whole.
EM_JS(void, showSheetStart, (std::uint32_t width, std::uint32_t height),
      { Module["onSheetStart"](width, height); });
EM_JS(void, showSheetRows,
      (std::uint32_t top, std::uint32_t rows, const std::uint8_t* rgba, std::uint32_t bytes),
      { Module["onSheetRows"](top, rows, HEAPU8.subarray(rgba >>> 0, (rgba >>> 0) + bytes)); });
EM_JS(void, showSheetEnd, (), { Module["onSheetEnd"](); });

std::string outText;
std::string errText;

zendrel::ExitStatus runNamed(const std::string& program, const std::vector<std::string>& args,
                             std::ostream& out, std::ostream& err, bool showSheet) {
  zendrel::FileSystem& files = zendrel::FileSystem::machine();
  if (program == "zendrel") return zendrel::runZendrel(args, out, err, files, true);
  if (program == "zendrel-view") {
    std::uint32_t width = 0;
    zendrel::ShownSheet shown(
        [&](std::uint32_t w, std::uint32_t h) { showSheetStart(width = w, h); },
        [&](std::uint32_t top, std::uint32_t rows, const std::uint8_t* rgba) {
          showSheetRows(top, rows, rgba, width * rows * 4);
        },
        [] { showSheetEnd(); });
    return zendrel::runView(args, out, err, files, true, showSheet ? &shown : nullptr);
  }
  if (program == "zendrel-pack") return zendrel::runPack(args, out, err, files, true);
  err << program << ": no such program\n";
  return zendrel::ExitStatus::Usage;
}

}  // namespace

extern "C" {

// Runs `program` (zendrel, zendrel-view or zendrel-pack) with the `argc`
// arguments `argv` after its name, in the current folder of the memory file
// system, and returns its exit status, as the program itself would. Memory
// that runs out ends the run as it ends the program: "Out of memory: ..."
// and status 1. With `showSheet`, zendrel-view hands the contact sheet its
// command line names to the page's hooks instead of writing it.
EMSCRIPTEN_KEEPALIVE int zendrel_run(const char* program, int argc, const char* const* argv,
                                     int showSheet) {
  // The memory file system's own umask takes every permission away, which
  // would leave the files the programs write unreadable: a shell's usual one.
  ::umask(022);
  const std::vector<std::string> args(argv, argv + argc);
  std::ostringstream out;
  zendrel::TerminalLines errLines([](const std::string& line) { showProgress(line.c_str()); });
  std::ostream err(&errLines);
  const zendrel::ExitStatus status = zendrel::runOrOutOfMemory(
      [&] { return runNamed(program, args, out, err, showSheet != 0); }, out, err);
  err.flush();
  outText = out.str();
  errText = errLines.text();
  return static_cast<int>(status);
}

// What the last run printed on standard output, and on standard error
// without its progress.
EMSCRIPTEN_KEEPALIVE const char* zendrel_out() { return outText.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* zendrel_err() { return errText.c_str(); }

}  // extern "C"
