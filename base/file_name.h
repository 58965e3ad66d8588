// Telling files apart by how their names end.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zendrel {

// True when `name` ends in `suffix`, letters in either case.
inline bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(),
                                                    [](unsigned char a, unsigned char b) {
                                                      return std::tolower(a) == std::tolower(b);
                                                    });
}

}  // namespace zendrel
