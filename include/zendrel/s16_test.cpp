// The tests of zendrel/s16.h in s16_test.c, built as C++: the header must read the same there.
#include "s16_test.c"
