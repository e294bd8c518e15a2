#include "checker/event_reader.h"

#include <cstring>
#include <optional>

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

// The line as the zero-terminated text that the rest of the program keeps:
// a zero byte ends it.
std::string_view as_text(std::string_view line) {
    if (const void* nul = std::memchr(line.data(), '\0', line.size()))
        return line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    return line;
}

std::optional<std::string_view> read_text(LineReader& in, std::size_t read_size) {
    auto line = in.read_line(read_size);
    if (!line) return std::nullopt;
    return as_text(*line);
}

std::optional<int16_t> read_number(LineReader& in) {
    auto line = read_text(in, kNumberRead);
    if (!line) return std::nullopt;
    return decimal16(*line);
}

}  // namespace

std::string_view strip_line_end(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

bool identifier_ok(LineReader& in) {
    auto line = in.read_line(kIdentifierRead);
    return line && *line == kIdentifier;
}

void read_blocks(LineReader& in, OccurrenceSink& sink) {
    // The name lives in its own buffer: the entry lines that follow reuse the
    // reader's views.
    char name_buf[kNameRead];
    for (;;) {
        if (in.at_eof() || sink.full()) return;
        auto name_line = read_text(in, kNameRead);
        if (!name_line || name_line->find(kEndMarker) != std::string_view::npos) return;
        const std::string_view stripped = strip_line_end(*name_line);
        std::memcpy(name_buf, stripped.data(), stripped.size());
        const std::string_view name(name_buf, stripped.size());

        for (int i = 0; i < kEntriesPerBlock; ++i) {
            auto note_line = in.read_line(kNoteRead);
            if (!note_line || note_line->front() == '-') break;
            char note_buf[kNoteRead];
            const std::string_view note_text = strip_line_end(as_text(*note_line));
            std::memcpy(note_buf, note_text.data(), note_text.size());

            const auto month = read_number(in);
            const auto day = month ? read_number(in) : std::nullopt;
            const auto year = day ? read_number(in) : std::nullopt;
            if (!year) return;  // cut short by the end of the data

            sink.take({name, std::string_view(note_buf, note_text.size()), *month, *day, *year});
        }
    }
}

}  // namespace checker
