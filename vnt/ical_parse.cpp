#include "vnt/ical_parse.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vnt {
namespace {

// Hands libical the text in the pieces it asks for, each ending at a line
// feed or at the size it takes. libical's own generator for a string looks
// for the next line feed anew for every piece, which takes time quadratic
// in the length of a long line; here each line feed is found once.
struct TextPieces {
    std::string_view text;
    std::size_t pos = 0;
    std::size_t feed = 0;  // the next line feed at or after pos, or text.size()
    bool searched = false;

    static char* next(char* out, std::size_t size, void* data) {
        auto& t = *static_cast<TextPieces*>(data);
        if (t.pos >= t.text.size() || size < 2) return nullptr;
        if (!t.searched || t.feed < t.pos) {
            t.feed = std::min(t.text.find('\n', t.pos), t.text.size());
            t.searched = true;
        }
        const std::size_t end = std::min(t.feed + 1, t.text.size());
        const std::size_t n = std::min(end - t.pos, size - 1);
        std::memcpy(out, t.text.data() + t.pos, n);
        out[n] = '\0';
        t.pos += n;
        return out;
    }
};

// The components a text opens and has not closed yet, innermost last, by
// the BEGIN and END lines that libical reads.
class OpenComponents {
public:
    void line(const char* text) {
        if (!text) return;
        const std::string_view s = text;
        if (starts(s, "BEGIN:"))
            open_.emplace_back(name(s.substr(6)));
        else if (starts(s, "END:") && !open_.empty())
            open_.pop_back();
    }
    bool any() const { return !open_.empty(); }
    const std::string& innermost() const { return open_.back(); }

private:
    static bool starts(std::string_view s, std::string_view with) {
        if (s.size() < with.size()) return false;
        for (std::size_t i = 0; i < with.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(s[i])) != with[i]) return false;
        return true;
    }
    static std::string name(std::string_view s) {
        std::string out(s.substr(0, s.find_first_of("\r\n")));
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }
    std::vector<std::string> open_;
};

}  // namespace

bool parse_calendars(std::string_view text, std::vector<Component>& calendars, std::string& why) {
    TextPieces pieces{text.substr(0, text.find('\0'))};
    icalparser* parser = icalparser_new();
    icalparser_set_gen_data(parser, &pieces);
    std::vector<Component> found;
    OpenComponents open;
    for (;;) {
        char* line = icalparser_get_line(parser, &TextPieces::next);
        open.line(line);
        if (icalcomponent* c = icalparser_add_line(parser, line)) found.emplace_back(c);
        if (!line) break;
        icalmemory_free_buffer(line);
    }
    // The parser frees what the text left open with itself.
    icalparser_free(parser);
    if (open.any()) {
        why = "cut short: the file ends inside a " + open.innermost() + ", without its END:" + open.innermost();
        return false;
    }
    const std::size_t before = calendars.size();
    for (Component& c : found)
        if (icalcomponent_isa(c.get()) == ICAL_VCALENDAR_COMPONENT) calendars.push_back(std::move(c));
    if (calendars.size() == before) {
        why = found.empty() ? "not an iCalendar file" : "not an iCalendar file (no VCALENDAR in it)";
        return false;
    }
    return true;
}

}  // namespace vnt
