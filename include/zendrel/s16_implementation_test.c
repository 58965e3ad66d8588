/* The one file of the ZS16_EXTERN test that defines the reader's functions, as a program built
 * with ZS16_EXTERN has it; s16_test.c sees their declarations only. */
#define ZS16_IMPLEMENTATION
#include "zendrel/s16.h"
