// The event data file reader: the identifier test, then the event blocks
// (eventfile/format.h), handed on as occurrence entries in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "eventfile/byte_search.h"
#include "eventfile/format.h"
#include "eventfile/line_reader.h"
#include "eventfile/number.h"

namespace eventfile {

// Removes every carriage return and line feed at the end of the text.
inline std::string_view strip_line_end(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// One occurrence entry as the file gives it. The texts are views into the
// reader's buffer and are valid only during the call that hands them on;
// like every text of the file they end at a zero byte when they hold one.
// Name and note keep their line ends until asked for: most entries are not
// due, and their texts are never looked at.
struct Occurrence {
    std::string_view name_line;  // the block's name line as read
    std::string_view note_line;  // as read
    int16_t month, day, year;

    std::string_view name() const { return strip_line_end(name_line); }
    std::string_view note() const { return strip_line_end(note_line); }
};

// Receives the occurrence entries in file order.
class OccurrenceSink {
public:
    virtual ~OccurrenceSink() = default;
    virtual bool full() const = 0;  // no further block is started when true
    virtual void take(const Occurrence& entry) = 0;
};

// Reads the first line; true when it is exactly "WATCHDUE data file\r\n".
bool identifier_ok(LineReader& in);

// Reads event blocks until the end of the data, the end marker or a full
// sink. An entry cut short by the end of the data is not handed on.
void read_blocks(LineReader& in, OccurrenceSink& sink);

// The same for a sink of a known class (with full() and take() as above),
// whose calls can then be made inline; the scan reads its files this way.
template <class Sink>
void read_blocks_into(LineReader& in, Sink& sink);

// The most a block's lines can take at their read sizes.
constexpr std::size_t kBlockSpan =
    kNameRead + kEntriesPerBlock * (kNoteRead + 3 * kNumberRead) + kNoteRead;
static_assert(kBlockSpan <= LineReader::kMaxSpan);

// The block reader's steps, inline into the loop over the blocks.
namespace detail {

// True when the name line holds the end marker within its text, that is
// before any zero byte.
[[gnu::always_inline]] inline bool holds_end_marker(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        i += find_byte(line.data() + i, line.size() - i, '*');
        if (line.substr(i, kEndMarker.size()) == kEndMarker)
            return find_byte(line.data(), i, '\0') == i;
    }
    return false;
}

// The value of a number line. The conversion stops at a zero byte as at any
// other byte that is not a digit.
inline int16_t number_value(std::string_view line) {
    // The usual line, one to four digits and a line end, is checked and
    // converted as one word; anything else (blanks, a sign, more digits,
    // other bytes, no line end) takes the general conversion.
    const std::size_t len = line.size();
    if (len - 2 <= 4 && line[len - 1] == '\n') {
        const auto digits = static_cast<unsigned>(len - 1 - (line[len - 2] == '\r' ? 1 : 0));
        if (digits - 1 < 4 && digits4::all_digits(line.data(), digits))
            return static_cast<int16_t>(digits4::value(line.data(), digits));
    }
    return decimal16(line);
}

// The values of an entry's three number lines, read together, when each is
// of the usual form: one to four digits, then one more byte and the line
// feed, the three within 16 bytes. Checked together (the bytes that are not
// digits must be exactly the last two of each line), converted each as one
// word. False, with nothing set, for any other form.
inline bool short_number_values(std::string_view month, std::string_view day, std::string_view year,
                                int16_t (&values)[3]) {
    const std::size_t a = month.size(), b = day.size(), c = year.size();
    const std::size_t total = a + b + c;
    // Each 3 to 6 bytes long (the lengths less 3 all at most 3 when their
    // bits together are), 16 at most together.
    if (((a - 3) | (b - 3) | (c - 3)) > 3 || total > 16) return false;
    const uint32_t ends = (3u << (a - 2)) | (3u << (a + b - 2)) | (3u << (total - 2));
    const uint32_t span = (1u << total) - 1;
    if ((~digit_bits16(month.data()) & span) != ends) return false;
    values[0] = static_cast<int16_t>(digits4::value(month.data(), static_cast<unsigned>(a - 2)));
    values[1] = static_cast<int16_t>(digits4::value(day.data(), static_cast<unsigned>(b - 2)));
    values[2] = static_cast<int16_t>(digits4::value(year.data(), static_cast<unsigned>(c - 2)));
    return true;
}

// The usual block of one entry, name, note, three number lines and the
// terminator, when all six are short enough to end within 64 bytes and the
// numbers are of the usual form: read on the line feed mask alone. False,
// with nothing taken, for any other block, which the general reading below
// then takes; for this one it would find the same.
template <class Sink>
bool read_short_block(LineCursor& in, Sink& sink) {
    LineCursor ahead = in;
    LineCursor::Lines<6> lines;
    if (!ahead.read_lines({kNameRead, kNoteRead, kNumberRead, kNumberRead, kNumberRead, kNoteRead},
                          lines))
        return false;
    if (holds_end_marker(lines[0]) || lines[1].front() == kBlockEnd || lines[5].front() != kBlockEnd)
        return false;
    int16_t values[3];
    if (!short_number_values(lines[2], lines[3], lines[4], values)) return false;
    in = ahead;
    sink.take({lines[0], lines[1], values[0], values[1], values[2]});
    return true;
}

// One block from the bytes buffered; false when the reading ends with it.
// With `whole`, the buffer holds at least kBlockSpan bytes from the block's
// start, so no read is held back by the end of what is buffered. Always
// inlined into the loop over the blocks, whichever program instantiates it.
template <bool whole, class Sink>
[[gnu::always_inline]] inline bool read_block(LineCursor& in, Sink& sink) {
    const auto read = [&in](std::size_t size) {
        return whole ? in.read_line_within(size) : in.read_line(size);
    };
    if (in.at_end() || sink.full()) return false;
    if (whole && read_short_block(in, sink)) return true;
    const std::string_view name = read(kNameRead);
    if (holds_end_marker(name)) return false;

    for (int i = 0; i < kEntriesPerBlock; ++i) {
        const std::string_view note = read(kNoteRead);
        if (note.empty() || note.front() == kBlockEnd) break;

        LineCursor::Lines<3> numbers;
        int16_t values[3];
        if (in.read_lines({kNumberRead, kNumberRead, kNumberRead}, numbers)) {
            if (!short_number_values(numbers[0], numbers[1], numbers[2], values))
                for (std::size_t k = 0; k < 3; ++k) values[k] = number_value(numbers[k]);
        } else {  // long lines or the end of the data: one at a time
            std::string_view lines[3];
            for (std::string_view& line : lines) line = read(kNumberRead);
            if (lines[2].empty()) return false;  // cut short by the end of the data
            for (std::size_t k = 0; k < 3; ++k) values[k] = number_value(lines[k]);
        }
        sink.take({name, note, values[0], values[1], values[2]});
    }
    return true;
}

}  // namespace detail

template <class Sink>
void read_blocks_into(LineReader& in, Sink& sink) {
    // With a block's worth buffered at its start, no read within the block
    // moves the buffer, so the name and the notes stay views into it.
    for (;;) {
        in.keep_ahead(kBlockSpan);
        LineCursor c = in.cursor();
        bool more = true;
        if (c.available() >= kBlockSpan) {
            // Every block that lies wholly in the buffer, on the one cursor.
            while (more && c.available() >= kBlockSpan) more = detail::read_block<true>(c, sink);
        } else {
            more = detail::read_block<false>(c, sink);
        }
        in.advance_to(c);
        if (!more) return;
    }
}

}  // namespace eventfile
