// A sprite file or an image file held in memory, read and inspected as
// zendrel-view does, for tests of what the viewer shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "view/file_report.h"

namespace zendrel::testing {

class InspectedFile {
 public:
  InspectedFile(const std::string& bytes, FileKind kind) : in_(bytes) {
    EXPECT_TRUE(inspectFile(in_, kind, reader_, report_).isOk());
  }

  TableReader& reader() { return *reader_; }
  const FileReport& report() const { return report_; }

 private:
  std::istringstream in_;
  std::unique_ptr<TableReader> reader_;
  FileReport report_;
};

}  // namespace zendrel::testing
