// The console lines zendrel prints, as its tests expect them.
#pragma once

#include <string>

namespace zendrel::testing {

const std::string kBannerLine = "ZENDREL V0.3 - Copyright (c) 2026 the zendrel authors\n";
// The banner is the banner line followed by one blank line.
const std::string kBanner = kBannerLine + "\n";
const std::string kUsage =
    "usage: zendrel <from.spr> <to.s16> [555 | 565]\n"
    "The [555 | 565] represents an optional format specification.\n"
    "It defaults to 565 - this is the encoding method used to encode\n"
    "the 16bpp data. If the images display strange on your display\n"
    "try converting the sprite again using the 555 specification.\n"
    "e.g. zendrel pets.spr pets.s16 555\n";
// This is the end of the help text, listing the options and the exit statuses, including 128+n for
// interruption by signal n.
const std::string kHelpTail =
    "  --help, -h      print this help\n"
    "  --version       print the version line\n"
    "Exit status: 0 converted, 1 not converted, 2 wrong number of arguments,\n"
    "128+n interrupted by signal n.\n"
    "See also: zendrel-view (tables, contact sheets), zendrel-pack (sprite files of\n"
    "PNG pictures).\n";
// Each constant extends the previous one, so a successful conversion prints the banner, then the
// starting line, then the completion line, in that order.
const std::string kStarted = kBanner + "Starting conversion...\n";
const std::string kConverted = kStarted + "Conversion complete.\n";

}  // namespace zendrel::testing
