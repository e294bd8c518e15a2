#include "console/handback.h"

#include "console/view.h"

namespace con {

namespace {

const Segment* volatile g_seg = nullptr;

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
    // The last row of the terminal that shows text, in the view a short
    // terminal has of the screen; the notice row below it goes with the erase.
    int last = 0;
    if (seg != nullptr) {
        const int rows = seg->term_rows > 0 ? seg->term_rows : kRows;
        const int cols = seg->term_cols > 0 ? seg->term_cols : kCols;
        last = last_text_row(seg->screen, rows, cols);
    }
    if (last > 0) {
        o.text("\x1b[");
        o.number(last);
        o.text(";1H\r\n");
    } else {
        o.text("\x1b[H");
    }
    o.text("\x1b[J\x1b[?25h");
    return o.length();
}

}  // namespace con
