// Draws a captured text screen as an SVG picture: each cell a coloured
// rectangle in its background colour (attribute bits 4-6) with its glyph in
// the foreground colour (bits 0-3), every glyph placed on the cell grid so
// the picture does not depend on the font's widths. Blinking cells are drawn
// plainly; the cursor is a bar under its cell.
#pragma once

#include <string>

#include "console/snapshot_read.h"

namespace shots {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

// False when a row is not valid UTF-8.
bool to_svg(const con::SnapshotScreen& screen, const std::string& title, std::string* svg);

}  // namespace shots
