// The version and the rights notice every program prints for --version.
#pragma once

#include <string>
#include <string_view>

namespace zendrel {

inline constexpr std::string_view kVersion = "0.3";
inline constexpr std::string_view kRightsNotice = "Copyright (c) 2026 the zendrel authors";

// "ZENDREL-VIEW V0.3 - Copyright (c) 2026 the zendrel authors" for "ZENDREL-VIEW":
// the line zendrel's banner begins with, for any program.
inline std::string versionLine(std::string_view program) {
  return std::string(program) + " V" + std::string(kVersion) + " - " + std::string(kRightsNotice);
}

}  // namespace zendrel
