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
    // Name and note are copied out: a refill during the lines that follow
    // overwrites the reader's buffer.
    char name_buf[kNameRead];
    char note_buf[kNoteRead];
    for (;;) {
        if (in.at_eof() || sink.full()) return;
        std::string_view line = in.read_line(kNameRead);
        if (line.empty() || holds_end_marker(line)) return;
        const std::string_view name_text = strip_line_end(line);
        std::memcpy(name_buf, name_text.data(), name_text.size());
        const std::string_view name(name_buf, name_text.size());

        for (int i = 0; i < kEntriesPerBlock; ++i) {
            line = in.read_line(kNoteRead);
            if (line.empty() || line.front() == '-') break;
            const std::string_view note_text = strip_line_end(line);
            std::memcpy(note_buf, note_text.data(), note_text.size());

            int16_t month = 0, day = 0, year = 0;
            if (!read_number(in, month) || !read_number(in, day) || !read_number(in, year))
                return;  // cut short by the end of the data

            sink.take({name, std::string_view(note_buf, note_text.size()), month, day, year});
        }
    }
}

}  // namespace checker
