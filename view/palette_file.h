// The fixed palette as a file that drawing programs load: a GIMP palette
// (.gpl, which Krita and Aseprite read too), an Adobe colour table (.act) or
// a PNG swatch of 16 × 16 labelled cells.
#pragma once

#include <optional>
#include <string>

#include "base/status.h"
#include "io/byte_sink.h"
#include "io/output_file.h"

namespace zendrel {

enum class PaletteFileKind { Gimp, Act, Swatch };

// The kind a file's name asks for by its extension (.gpl, .act or .png, in
// any case); nothing for any other name.
std::optional<PaletteFileKind> paletteFileKindOf(const std::string& name);

// What a palette file of `kind` may replace: a GIMP palette, a colour table of
// 768 or 772 bytes, or a PNG picture.
OutputKind paletteOutputKind(PaletteFileKind kind);

// The swatch's cells: each a palette colour, its index below it.
inline constexpr std::uint32_t kSwatchCell = 40;   // pixels a side
inline constexpr std::uint32_t kSwatchScale = 2;   // of the label's glyphs
inline constexpr std::uint32_t kSwatchMargin = 3;  // between the label and the cell's edges

// Writes the 256 colours of the palette (each 565 entry widened to 8 bits) as
// a file of `kind` to `out`: a GIMP palette of 16 columns naming each colour
// by its index; a colour table of 256 RGB triples, the count 256 and no
// transparent index; or a palette PNG of 640 × 640 pixels with exactly the
// sprite palette, each index a cell of 40 × 40 labelled with its number in
// black or white, so that the swatch itself packs back losslessly. The
// first failure of `out`.
Status writePaletteFile(PaletteFileKind kind, ByteSink& out);

}  // namespace zendrel
