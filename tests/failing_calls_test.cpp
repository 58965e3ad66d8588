// Every file-system call of every program, failed in turn: whichever fails,
// the run either succeeds with every file new, or says what failed in one line
// and leaves its last file (both files, for two written together) as it was
// and every other file old or new, whole; no temporary file stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/run.h"
#include "pack/run.h"
#include "png/png_writer.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/png_files.h"
#include "tests/support/run_outcome.h"
#include "tests/support/sprite_files.h"
#include "tests/support/temp_dir.h"
#include "view/run.h"
#include "view/viewer_files.h"

namespace zendrel {
namespace {

using testing::FailingFileSystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using Call = FailingFileSystem::Call;
using Run = std::function<ExitStatus(const std::vector<std::string>&, std::ostream&, std::ostream&,
                                     FileSystem&)>;

// Every file in the folder and below it, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] = readFile(entry.path());
  }
  return files;
}

struct Program {
  const char* name;
  Run run;
  std::vector<std::string> args;  // file names relative to the work folder
  std::vector<std::string> kept;  // the files as they were after any failure
};

// `program`'s arguments, its file names in `dir`.
std::vector<std::string> argumentsIn(const Program& program, const TempDir& dir) {
  std::vector<std::string> args;
  for (const std::string& arg : program.args)
    args.push_back(arg.starts_with('-') ? arg : dir / arg);
  return args;
}

// The bytes of `name` among `files`; empty when it is not there.
std::string bytesOf(const std::map<std::string, std::string>& files, const std::string& name) {
  const auto found = files.find(name);
  return found == files.end() ? "" : found->second;
}

// A picture of one pixel, as the viewer writes them.
std::string viewerPng() {
  MemorySink png;
  PngWriter writer(png, kViewerSoftware);
  const std::uint8_t row[3] = {1, 2, 3};
  EXPECT_TRUE(writer.start(1, 1).isOk() && writer.writeRow(row).isOk() && writer.finish().isOk());
  return png.bytes();
}

std::string pngOf(std::uint32_t width, std::uint32_t height) {
  testing::PngToWrite png = testing::pngPicture(width, height, PNG_COLOR_TYPE_RGB);
  png.samples.assign(std::size_t{3} * width * height, 200);
  return testing::writePng(png);
}

// The work folder: the inputs, and an earlier file of its kind at every target.
void fill(const TempDir& dir) {
  writeFile(dir / "in.spr", testing::twoImageSprite());
  writeFile(dir / "in.png", pngOf(3, 2));
  writeFile(dir / "in.s16", testing::earlierImageFile());
  writeFile(dir / "out.s16", testing::earlierImageFile());
  writeFile(dir / "out.spr", testing::twoImageSprite());
  writeFile(dir / "out.png", viewerPng());
  writeFile(dir / "out.gpl", "GIMP Palette\nName: earlier\n");
  std::filesystem::create_directory(dir / "split");
  writeFile(dir / "split/0000.png", viewerPng());
  writeFile(dir / "split/images.txt", "0000.png\n");
}

TEST(FailingCallsTest, EveryProgramFailsWholeOrSucceedsWhole) {
  const auto view = [](const auto& args, auto& out, auto& err, auto& fs) {
    return runView(args, out, err, fs);
  };
  const auto pack = [](const auto& args, auto& out, auto& err, auto& fs) {
    return runPack(args, out, err, fs);
  };
  const Program programs[] = {
      {"zendrel",
       [](const auto& args, auto& out, auto& err, auto& fs) {
         return runZendrel(args, out, err, fs);
       },
       {"in.spr", "out.s16"},
       {"out.s16"}},
      {"zendrel-view sheet", view, {"in.spr", "out.png"}, {"out.png"}},
      {"zendrel-view split", view, {"in.spr", "--split", "split"}, {"split/images.txt"}},
      {"zendrel-view palette", view, {"--palette", "out.gpl"}, {"out.gpl"}},
      {"zendrel-view C header", view, {"in.s16", "out.png", "--c-header", "out.h"}, {"out.h"}},
      {"zendrel-pack", pack, {"-o", "out.spr", "in.png"}, {"out.spr"}},
      {"zendrel-pack and image file",
       pack,
       {"-o", "out.spr", "--image-file", "out.s16", "in.png"},
       {"out.spr", "out.s16"}},
  };
  for (const Program& program : programs) {
    TempDir clean;  // what a run that nothing fails leaves
    fill(clean);
    const testing::RunOutcome sound = testing::captured([&](auto& out, auto& err) {
      return program.run(argumentsIn(program, clean), out, err, FileSystem::machine());
    });
    ASSERT_EQ(sound.status, 0) << program.name << ": " << sound.err;
    const std::map<std::string, std::string> done = filesIn(clean.path());
    for (const Call call : FailingFileSystem::kEveryCall) {
      SCOPED_TRACE(::testing::Message() << program.name << ", call " << static_cast<int>(call));
      TempDir dir;
      fill(dir);
      const std::map<std::string, std::string> before = filesIn(dir.path());
      FailingFileSystem failing(call, EIO);
      const testing::RunOutcome got = testing::captured([&](auto& out, auto& err) {
        return program.run(argumentsIn(program, dir), out, err, failing);
      });
      std::map<std::string, std::string> after = filesIn(dir.path());
      if (got.status == 0 && call == Call::Unlink && program.kept.size() == 2) {
        // Two files in place together: the first one's old file, kept by a
        // second name meanwhile, stays when that name cannot be removed.
        const auto old = std::find_if(after.begin(), after.end(), [](const auto& file) {
          return file.first.starts_with(".zendrel-") && file.first.ends_with("-old");
        });
        ASSERT_NE(old, after.end());
        EXPECT_EQ(old->second, bytesOf(before, program.kept[0]));
        after.erase(old);
      }
      if (got.status == 0) {
        EXPECT_EQ(got.err, "");
        EXPECT_EQ(after, done);
        continue;
      }
      EXPECT_EQ(got.status, 1);
      EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1) << got.err;
      for (const std::string& name : program.kept) {
        EXPECT_EQ(bytesOf(after, name), bytesOf(before, name)) << name;
      }
      for (const auto& [name, bytes] : after) {
        EXPECT_TRUE(bytes == bytesOf(before, name) || bytes == bytesOf(done, name)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace zendrel
