// Writes the C++ source that defines kSubcellEntries (colour/subcell_entries.h)
// into the file its one argument names, for the build: for each subcell, the
// entry that the palette matcher finds nearest to all 64 of its colours, where
// they agree. The matcher asked is built with the table below, all zeros,
// which sends every colour through its cells' lists.
#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour/palette_match.h"
#include "colour/subcell_entries.h"
#include "io/output_file.h"

namespace zendrel {

const std::array<std::uint8_t, kSubcellCount> kSubcellEntries{};

namespace {

constexpr std::string_view kFirstLine =
    "// Made by zendrel_make_subcell_entries from the palette matcher: do not edit.";

// A file this program wrote before, which it may replace.
OutputKind madeSourceKind() {
  return {"a table this program made", [](std::istream& existing) {
            std::string line;
            return std::getline(existing, line) && line == kFirstLine;
          }};
}

// Per subcell, 1 + the entry the matcher finds nearest to all of its colours,
// or 0 where they differ.
std::vector<std::uint8_t> entriesOf(PaletteMatcher& matcher) {
  constexpr int kUnseen = -1;
  constexpr int kSeveral = 256;
  std::vector<int> entries(kSubcellCount, kUnseen);
  for (std::uint32_t packed = 0; packed < 1u << 24; ++packed) {
    const Rgb colour{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                     static_cast<std::uint8_t>(packed)};
    const int nearest = matcher.nearest(colour);
    int& entry = entries[subcellOf(colour)];
    entry = entry == kUnseen || entry == nearest ? nearest : kSeveral;
  }
  std::vector<std::uint8_t> bytes(kSubcellCount);
  for (std::size_t subcell = 0; subcell < kSubcellCount; ++subcell) {
    bytes[subcell] = entries[subcell] < 255 ? static_cast<std::uint8_t>(entries[subcell] + 1) : 0;
  }
  return bytes;
}

std::string sourceOf(PaletteMatcher& matcher) {
  std::string source = std::string(kFirstLine) +
                       "\n#include \"colour/subcell_entries.h\"\n\n"
                       "namespace zendrel {\n\n"
                       "const std::array<std::uint8_t, kSubcellCount> kSubcellEntries = {\n";
  const std::vector<std::uint8_t> entries = entriesOf(matcher);
  for (std::size_t subcell = 0; subcell < kSubcellCount; ++subcell) {
    source += std::to_string(entries[subcell]);
    source += subcell % 32 == 31 ? ",\n" : ",";
  }
  return source + "};\n\n}  // namespace zendrel\n";
}

Status write(const std::string& path) {
  std::unique_ptr<PaletteMatcher> matcher;
  Status status = PaletteMatcher::create(matcher);
  if (!status.isOk()) return status;
  const std::string source = sourceOf(*matcher);
  OutputFile file;
  status = file.create(path, madeSourceKind(), "table");
  if (status.isOk()) status = file.write(source.data(), source.size());
  if (status.isOk()) status = file.commit();
  return std::move(status).about(path, "table", "write");
}

}  // namespace
}  // namespace zendrel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zendrel_make_subcell_entries <source.cpp>\n";
    return 2;
  }
  const zendrel::Status status = zendrel::write(argv[1]);
  if (!status.isOk()) {
    std::cerr << status.line() << '\n';
    return 1;
  }
  return 0;
}
