#include "checker/event_reader.h"

#include <cstring>

#include "checker/byte_search.h"
#include "checker/number.h"

namespace checker {
namespace {

// Read sizes of the kinds of line.
constexpr std::size_t kIdentifierRead = 59;
constexpr std::size_t kNameRead = 42;
constexpr std::size_t kNoteRead = 52;
constexpr std::size_t kNumberRead = 19;
constexpr int kEntriesPerBlock = 9;

constexpr std::string_view kIdentifier = "WATCHDUE data file\r\n";
constexpr std::string_view kEndMarker = "**END**";

// True when the name line holds the end marker within its text, that is
// before any zero byte.
bool holds_end_marker(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        i += find_byte(line.data() + i, line.size() - i, '*');
        if (line.substr(i, kEndMarker.size()) == kEndMarker)
            return find_byte(line.data(), i, '\0') == i;
    }
    return false;
}

// A number line; false when the data had ended. The conversion stops at a
// zero byte as at any other byte that is not a digit.
bool read_number(LineReader& in, int16_t& value) {
    // Fast path for the usual line, digits then a line end, lying wholly in
    // the buffer: one pass converts the digits and finds the line end.
    // Anything else (sign, blanks, other bytes, a line near the end of the
    // buffer) takes the general read below, which gives the same result.
    if (const char* p = in.peek(kNumberRead)) {
        std::size_t i = 0;
        uint16_t bits = 0;  // modulo 65536, as decimal16 keeps it
        while (i < kNumberRead && detail::is_digit(p[i]))
            bits = static_cast<uint16_t>(bits * 10u + static_cast<unsigned>(p[i++] - '0'));
        std::size_t len = 0;
        if (i < kNumberRead && p[i] == '\n') len = i + 1;
        else if (i + 1 < kNumberRead && p[i] == '\r' && p[i + 1] == '\n') len = i + 2;
        if (len > 0) {
            in.skip(len);
            value = static_cast<int16_t>(bits);
            return true;
        }
    }
    const std::string_view line = in.read_line(kNumberRead);
    if (line.empty()) return false;
    value = decimal16(line);
    return true;
}

}  // namespace

std::string_view strip_line_end(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

bool identifier_ok(LineReader& in) {
    return in.read_line(kIdentifierRead) == kIdentifier;
}

void read_blocks(LineReader& in, OccurrenceSink& sink) {
    // An entry's lines fit in what the buffer holds: no refill and no read
    // across one can happen before the entry is handed on, so name and note
    // may stay views into the reader. Otherwise they are copied out first,
    // as a refill overwrites the buffer and a read across one the line
    // buffer. Copying only then keeps the copies off the common path.
    constexpr std::size_t kEntryRead = kNoteRead + 3 * kNumberRead;
    char name_buf[kNameRead];
    char note_buf[kNoteRead];
    for (;;) {
        if (in.at_eof() || sink.full()) return;
        std::string_view line = in.read_line(kNameRead);
        if (line.empty() || holds_end_marker(line)) return;
        std::string_view name = strip_line_end(line);
        bool name_copied = false;

        for (int i = 0; i < kEntriesPerBlock; ++i) {
            const bool whole_entry_buffered = in.peek(kEntryRead) != nullptr;
            if (!whole_entry_buffered && !name_copied) {
                std::memcpy(name_buf, name.data(), name.size());
                name = std::string_view(name_buf, name.size());
                name_copied = true;
            }
            line = in.read_line(kNoteRead);
            if (line.empty() || line.front() == '-') break;
            std::string_view note = strip_line_end(line);
            if (!whole_entry_buffered) {
                std::memcpy(note_buf, note.data(), note.size());
                note = std::string_view(note_buf, note.size());
            }

            int16_t month = 0, day = 0, year = 0;
            if (!read_number(in, month) || !read_number(in, day) || !read_number(in, year))
                return;  // cut short by the end of the data

            sink.take({name, note, month, day, year});
        }
    }
}

}  // namespace checker
