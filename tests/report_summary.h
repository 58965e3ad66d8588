// A file report in words, for tests to compare in one go.
#pragma once

#include <string>
#include <vector>

#include "formats/file_report.h"

namespace zendrel::testing {

// The report's problems, then one line per image: its status ("ok" or what
// is wrong) and, in brackets, how many of its pixels the file holds.
inline std::vector<std::string> summary(const FileReport& report) {
  std::vector<std::string> lines = report.problems;
  for (const ImageReport& image : report.images) {
    const std::string problems = describeImageProblems(report, image);
    lines.push_back((problems.empty() ? "ok" : problems) + " [" +
                    std::to_string(image.presentPixels) + "]");
  }
  return lines;
}

}  // namespace zendrel::testing
