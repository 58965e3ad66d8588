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
    if (kind == FileKind::Sprite) {
      auto sprite = std::make_unique<SpriteReader>(in_);
      EXPECT_TRUE(inspectSpriteFile(*sprite, report_).isOk());
      reader_ = std::move(sprite);
    } else {
      auto image = std::make_unique<ImageReader>(in_);
      EXPECT_TRUE(inspectImageFile(*image, report_).isOk());
      reader_ = std::move(image);
    }
  }

  TableReader& reader() { return *reader_; }
  const FileReport& report() const { return report_; }

 private:
  std::istringstream in_;
  std::unique_ptr<TableReader> reader_;
  FileReport report_;
};

}  // namespace zendrel::testing
