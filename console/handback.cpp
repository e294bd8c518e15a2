#include "console/handback.h"

#include <algorithm>

namespace con {

namespace {

const Segment* volatile g_seg = nullptr;

// The last screen row that holds a glyph or a background colour; 0 for none.
int last_row_in_use(const ScreenCells& s) {
    for (int row = kRows; row >= 1; --row)
        for (int col = 1; col <= kCols; ++col) {
            const Cell& c = s.at(col, row);
            if ((c.ch != 0x20 && c.ch != 0 && c.ch != 0xFF) || (c.attr & 0x70)) return row;
        }
    return 0;
}

class Out {
public:
    Out(char* buf, std::size_t size) : buf_(buf), size_(size) {}
    void text(const char* s) {
        while (*s) put(*s++);
    }
    void number(int n) {
        char digits[12];
        int len = 0;
        do {
            digits[len++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && len < 11);
        while (len > 0) put(digits[--len]);
    }
    std::size_t length() const { return len_; }

private:
    void put(char c) {
        if (len_ < size_) buf_[len_++] = c;
    }
    char* buf_;
    std::size_t size_;
    std::size_t len_ = 0;
};

}  // namespace

void set_handback_screen(const Segment* seg) { g_seg = seg; }

std::size_t handback_bytes(char* out, std::size_t size) {
    Out o(out, size);
    o.text("\x1b[0m");
    const Segment* seg = g_seg;
    const int last = seg != nullptr ? last_row_in_use(seg->screen) : 0;
    if (last > 0) {
        const int rows = seg->term_rows > 0 ? seg->term_rows : kRows;
        o.text("\x1b[");
        o.number(std::min(last, rows));
        o.text(";1H\r\n");
    } else {
        o.text("\x1b[H");
    }
    o.text("\x1b[J\x1b[?25h");
    return o.length();
}

}  // namespace con
