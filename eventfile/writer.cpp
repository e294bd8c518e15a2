/*
 * Tests or repairs the texts of an event data file and builds its lines at the end of a caller's
 * string. What mended returns passes every test in unfit. The append functions test nothing
 * themselves, so texts must go through one of those two first.
 */
#include "eventfile/writer.h"

namespace eventfile {

std::size_t field_max(Field field) { return field == Field::kName ? kNameMax : kNoteMax; }

Unfit unfit(Field field, std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return Unfit::kLineBreak;
    if (text.find('\0') != std::string_view::npos) return Unfit::kZeroByte;
    if (!text.empty() && text.front() == kBlockEnd) return Unfit::kLeadingBlockEnd;
    if (text.find(kEndMarker) != std::string_view::npos) return Unfit::kHoldsEndMarker;
    if (text.size() > field_max(field)) return Unfit::kTooLong;
    return Unfit::kNone;
}

std::string mended(Field field, std::string_view text, bool* cut) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    if (!out.empty() && out.front() == kBlockEnd) out.insert(out.begin(), ' ');
    // A blank after "**END" of each end marker; the marker's last "**" may
    // begin the next one.
    constexpr std::size_t kKept = kEndMarker.size() - 2;
    std::string broken;
    std::size_t from = 0;
    // Positions refer to out, which stays unchanged while broken grows: "**END**END**" is hit at 0
    // and 5 and becomes "**END **END **".
    for (std::size_t at; (at = out.find(kEndMarker, from)) != std::string::npos; from = at + kKept) {
        broken.append(out, from, at + kKept - from);
        broken += ' ';
    }
    out = broken + out.substr(from);
    // Measured last because the blanks added above count towards the size; cutting sooner could
    // leave the text too long again.
    const bool too_long = out.size() > field_max(field);
    if (too_long) {
        out.resize(field_max(field));
        while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    if (cut != nullptr) *cut = too_long;
    return out;
}

void append_line(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kLineEnd);
}

void append_entry(std::string& out, std::string_view note, int month, int day, int year) {
    append_line(out, note);
    for (const int n : {month, day, year}) append_line(out, std::to_string(n));
}

// The view needs its length of 1, as no zero byte follows a lone char.
void append_block_end(std::string& out) { append_line(out, std::string_view(&kBlockEnd, 1)); }

void append_block(std::string& out, std::string_view name, std::string_view note, int month,
                  int day, int year) {
    append_line(out, name);
    append_entry(out, note, month, day, year);
    // Without this line a reader would take the next block's name for another note.
    append_block_end(out);
}

std::string end_line() {
    std::string line;
    append_line(line, kEndMarker);
    return line;
}

}  // namespace eventfile
