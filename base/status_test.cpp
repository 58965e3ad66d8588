// A failure's line: worded by its kind from the file it names.
#include "base/status.h"

#include <gtest/gtest.h>

namespace zendrel {
namespace {

// Each case calls about() on a temporary, which uses the rvalue overload so the named status moves
// into the Case. Together the cases cover every kind. The open case loses its detail, and the pack
// case with an empty what puts the path into the lead. The two read cases of WrongKind show "a"
// against "an". The noMemory case with no about() names no path, and ok stays empty.
TEST(StatusTest, LinesByKind) {
  struct Case {
    Status status;
    const char* line;
  };
  const Case cases[] = {
      {Status::damaged("image 3 needs bytes 4 to 9").about("a.spr", "sprite file", "read"),
       "Damaged sprite file: a.spr: image 3 needs bytes 4 to 9"},
      {Status::tooLarge("over 4 GiB").about("b.s16", "image file", "write"),
       "Image file too large: b.s16: over 4 GiB"},
      {Status::noMemory("its 5 pixels need 10 bytes").about("a.spr", "sprite file", "read"),
       "Out of memory: a.spr: its 5 pixels need 10 bytes"},
      {Status::ioError("No space left on device").about("b.s16", "image file", "write"),
       "Could not write image file: b.s16: No space left on device"},
      {Status::ioError("").about("a.spr", "sprite file", "open"),
       "Could not open sprite file: a.spr"},
      {Status::unsuitable("its 10 x 10 pixels are no whole number of tiles")
           .about("a.png", "", "pack"),
       "Could not pack a.png: its 10 x 10 pixels are no whole number of tiles"},
      {Status::wrongKind("it is not an image file (remove it first)")
           .about("x.spr", "image file", "write"),
       "Will not replace x.spr: it is not an image file (remove it first)"},
      {Status::wrongKind("it is a PNG picture").about("sky.png", "sprite file", "read"),
       "Not a sprite file: sky.png: it is a PNG picture"},
      {Status::wrongKind("it is a sprite file").about("a.spr", "image file", "read"),
       "Not an image file: a.spr: it is a sprite file"},
      {Status::noMemory("the tables need 64 MiB"), "Out of memory: the tables need 64 MiB"},
      {Status::ok().about("a.spr", "sprite file", "read"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status.line(), c.line);
}

TEST(StatusTest, TheFileClosestToTheFailureIsNamed) {
  Status status = Status::ioError("it could not be read whole");
  // This chain calls the lvalue about() on the same object twice. The second call must leave
  // list.txt in place, so the file nearest the failure is named.
  status.about("list.txt", "image list", "read").about("out.spr", "sprite file", "write");
  EXPECT_EQ(status.path(), "list.txt");
  EXPECT_EQ(status.line(), "Could not read image list: list.txt: it could not be read whole");
  // An ok status ignores about() and stays ok, so its line stays empty.
  EXPECT_TRUE(Status::ok().about("a", "b", "c").isOk());
}

}  // namespace
}  // namespace zendrel
