/*
 * Builds the SVG for one captured text screen by appending markup to a single string. to_svg first
 * splits each row into glyphs, so a row that is not valid UTF-8 ends the work before any markup
 * exists. It then adds a full black base, the background rectangles, the glyphs and the cursor
 * bar, in that order, because later SVG elements paint over earlier ones. The drawing helpers
 * count rows and columns from 0 and scale them by the cell size, while the cursor position arrives
 * counted from 1.
 */
#include "tools/svg_screen.h"

#include <string>

#include "tools/dos_palette.h"
#include "tools/utf8_glyphs.h"

namespace shots {

namespace {

using Glyphs = std::array<RowGlyphs, kRows>;
using Attrs = std::array<std::array<uint8_t, kCols>, kRows>;

int foreground(uint8_t attr) { return attr & 0x0F; }
// The mask drops bit 7, so attribute 0x9E gives background 1 and foreground 14, both inside the 16
// entries of kDosColours.
int background(uint8_t attr) { return (attr >> 4) & 0x07; }

// Going byte by byte cannot damage a multibyte character: the four escaped ones are ASCII, and
// UTF-8 never uses ASCII bytes inside a longer sequence.
void append_escaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

// One rectangle for each run of cells in a row that share a background.
void draw_backgrounds(const Attrs& attr, std::string& out) {
    for (int r = 0; r < kRows; ++r) {
        int c = 0;
        while (c < kCols) {
            int bg = background(attr[r][c]);
            int end = c + 1;
            while (end < kCols && background(attr[r][end]) == bg) ++end;
            // Colour 0 needs no rectangle, as to_svg has already filled the whole picture with it.
            if (bg != 0) {
                out += "<rect x=\"" + std::to_string(c * kCellWidth) + "\" y=\"" +
                       std::to_string(r * kCellHeight) + "\" width=\"" +
                       std::to_string((end - c) * kCellWidth) + "\" height=\"" +
                       std::to_string(kCellHeight) + "\" fill=\"" + kDosColours[bg] + "\"/>\n";
            }
            c = end;
        }
    }
}

// One text element for each run of non-blank glyphs that share a
// foreground, with an x position for every glyph.
void draw_glyphs(const Glyphs& glyph, const Attrs& attr, std::string& out) {
    for (int r = 0; r < kRows; ++r) {
        int c = 0;
        while (c < kCols) {
            // split_row leaves a single space in each column a short row does not reach, so those
            // are skipped here too.
            if (glyph[r][c] == " ") {
                ++c;
                continue;
            }
            int fg = foreground(attr[r][c]);
            int end = c + 1;
            while (end < kCols && glyph[r][end] != " " && foreground(attr[r][end]) == fg) ++end;
            out += "<text x=\"";
            // A run over columns 3 to 5 gives the x list "30 40 50".
            for (int k = c; k < end; ++k) {
                if (k > c) out += ' ';
                out += std::to_string(k * kCellWidth);
            }
            // y is the text baseline, 15 below the top of the cell: 15 for row 0, 35 for row 1.
            out += "\" y=\"" + std::to_string(r * kCellHeight + 15) + "\" fill=\"" +
                   kDosColours[fg] + "\">";
            // An entity such as &amp; counts as one character in SVG, so escaping does not shift
            // the x list.
            for (int k = c; k < end; ++k) append_escaped(out, glyph[r][k]);
            out += "</text>\n";
            c = end;
        }
    }
}

void draw_cursor(const con::SnapshotScreen& s, std::string& out) {
    // A cursor outside the grid is not drawn; the test also keeps the index into the attributes in
    // range.
    if (s.cur_x < 1 || s.cur_x > kCols || s.cur_y < 1 || s.cur_y > kRows) return;
    uint8_t attr = s.attr[s.cur_y - 1][s.cur_x - 1];
    // The bar lies inside the cell near its lower edge: on row 1 it covers y 17 to 19 of a cell
    // that ends at 20.
    out += "<rect x=\"" + std::to_string((s.cur_x - 1) * kCellWidth) + "\" y=\"" +
           std::to_string(s.cur_y * kCellHeight - 3) + "\" width=\"" +
           std::to_string(kCellWidth) + "\" height=\"2\" fill=\"" +
           kDosColours[foreground(attr)] + "\"/>\n";
}

}  // namespace

bool to_svg(const con::SnapshotScreen& screen, const std::string& title, std::string* svg) {
    Glyphs glyph;
    for (int r = 0; r < kRows; ++r) {
        // Returning here leaves *svg as the caller passed it.
        if (!split_row(screen.text[r], glyph[r])) return false;
    }
    const std::string w = std::to_string(kCols * kCellWidth);
    const std::string h = std::to_string(kRows * kCellHeight);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out += "<title>";
    append_escaped(out, title);
    out += "</title>\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + kDosColours[0] + "\"/>\n";
    draw_backgrounds(screen.attr, out);
    out += "<g font-family=\"DejaVu Sans Mono, Liberation Mono, Consolas, monospace\" "
           "font-size=\"16.5\" xml:space=\"preserve\">\n";
    draw_glyphs(glyph, screen.attr, out);
    out += "</g>\n";
    draw_cursor(screen, out);
    out += "</svg>\n";
    *svg = std::move(out);
    return true;
}

}  // namespace shots
