// The table of a file report.
#include "view/report_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/inspected_file.h"
#include "tests/support/sprite_files.h"

namespace zendrel {
namespace {

// Inspects `bytes` as a file of `kind` and returns its whole table, printed under the path
// "the/file".
std::string tableOf(const std::string& bytes, FileKind kind) {
  const testing::InspectedFile file(bytes, kind);
  std::ostringstream out;
  printReportTable(file.report(), "the/file", out);
  return out.str();
}

TEST(ReportTableTest, SoundSpriteFile) {
  EXPECT_EQ(tableOf(testing::twoImageSprite(), FileKind::Sprite),
            "file    the/file\n"
            "kind    sprite file\n"
            "size    22 bytes\n"
            "images  2\n"
            "status  ok\n"
            "\n"
            "index  offset  width  height  pixels  status\n"
            "    0      18      2       1       2  ok\n"
            "    1      20      1       2       2  ok\n");
}

TEST(ReportTableTest, DamagedImageFile) {
  // Cut to 29 bytes, one short of the 30 the two images need, and with byte 0 set to 9: the table
  // names flag 9, the length and the damaged second image, yet still lists both rows.
  std::string bytes = testing::twoImageFile555().substr(0, 29);
  bytes[0] = 9;
  EXPECT_EQ(tableOf(bytes, FileKind::Image),
            "file    the/file\n"
            "kind    image file\n"
            "size    29 bytes\n"
            "format  unknown (flag 9)\n"
            "images  2\n"
            "status  damaged: its format flag is 9, neither 1 (565) nor 0 (555)\n"
            "status  damaged: it is 29 bytes long, but 2 images of 4 pixels take 30 bytes\n"
            "status  damaged: 1 of 2 images\n"
            "\n"
            "index  offset  width  height  pixels  status\n"
            "    0      22      2       1       2  ok\n"
            "    1      26      1       2       2  needs bytes 26 to 29, but the file is 29 bytes "
            "long\n");
}

TEST(ReportTableTest, ColumnsGrowWithTheirWidestEntry) {
  std::string bytes = testing::headerTable({{4000000000, 65535, 65535}, {7, 0, 300}});
  const std::string table = tableOf(bytes, FileKind::Sprite);
  // Offset 4000000000 and pixels 65535 × 65535 = 4294836225 have 10 digits each and widen their
  // columns from 6 to 10; width 65535 has as many digits as "width", and height keeps the
  // heading's 6.
  EXPECT_EQ(table.substr(table.find("index")),
            "index      offset  width  height      pixels  status\n"
            "    0  4000000000  65535   65535  4294836225  needs bytes 4000000000 to 8294836224, "
            "but the file is 18 bytes long\n"
            "    1           7      0     300           0  ok\n");
}

// A file too short for its image count prints the head alone, with no blank line and no rows.
TEST(ReportTableTest, UnreadableCountHasNoRows) {
  EXPECT_EQ(tableOf("\x01", FileKind::Sprite),
            "file    the/file\n"
            "kind    sprite file\n"
            "size    1 byte\n"
            "images  unknown\n"
            "status  damaged: the image count needs bytes 0 to 1, but the file is 1 byte long\n");
  // An empty image file shows "format unknown" without a number, since not even the flag could be
  // read.
  EXPECT_EQ(tableOf("", FileKind::Image),
            "file    the/file\n"
            "kind    image file\n"
            "size    0 bytes\n"
            "format  unknown\n"
            "images  unknown\n"
            "status  damaged: the format flag and image count need bytes 0 to 5, but the file is "
            "0 bytes long\n");
}

}  // namespace
}  // namespace zendrel
