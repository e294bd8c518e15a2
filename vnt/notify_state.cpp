/*
 * Keeps what was sent as a sorted set of (day, key) pairs of text, and turns that set into the
 * state file's text and back. The calls fit together as parse, then notified and add with a key
 * from occurrence_key, then text; prune keeps past days from piling up. parse takes nothing but
 * lines of the form that text writes, so a damaged file is refused whole rather than read in part.
 */
#include "vnt/notify_state.h"

#include <cstdint>
#include <cstdio>

namespace vnt {
namespace {

constexpr std::string_view kHeader = "vnt notify state 1";
constexpr std::size_t kKeyDigits = 16;

// FNV-1a, 64 bits, over the fields each followed by a zero byte.
class Hash {
public:
    // The closing zero byte keeps the borders between fields in the hash: "ab", "c" and "a", "bc"
    // feed it different bytes.
    void add(std::string_view text) {
        for (const char c : text) byte(static_cast<uint8_t>(c));
        byte(0);
    }
    std::string hex() const {
        char buf[kKeyDigits + 1];
        // Padded with zeros to 16 lower-case digits, the one form that is_hex_key accepts when the
        // key is read back.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    void byte(uint8_t b) {
        h_ ^= b;
        h_ *= 0x100000001b3ULL;
    }
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

bool is_hex_key(std::string_view s) {
    if (s.size() != kKeyDigits) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string occurrence_key(const std::string& file, Date due, std::string_view name,
                           std::string_view note) {
    Hash h;
    h.add(file);
    h.add(iso_text(due));
    h.add(name);
    h.add(note);
    return h.hex();
}

std::optional<NotifyState> NotifyState::parse(std::string_view text, int& line) {
    NotifyState state;
    line = 1;
    if (text.size() > kMaxBytes) return std::nullopt;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        // Every line ends with a line feed: a last line without one was cut short.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view l = text.substr(pos, end - pos);
        if (first) {
            if (l != kHeader) return std::nullopt;
            first = false;
        } else {
            const std::size_t blank = l.find(' ');
            if (blank == std::string_view::npos) return std::nullopt;
            const std::string_view day = l.substr(0, blank), key = l.substr(blank + 1);
            const std::optional<Date> d = parse_iso_date(day);
            // Writing the date back and comparing refuses any other spelling of the day, which
            // notified and prune would compare wrongly as text.
            if (!d || iso_text(*d) != day || !is_hex_key(key)) return std::nullopt;
            state.sent_.emplace(std::string(day), std::string(key));
        }
        pos = end + 1;
        ++line;
    }
    if (first) return std::nullopt;  // empty: not even the first line
    return state;
}

bool NotifyState::notified(Date day, const std::string& key) const {
    return sent_.count({iso_text(day), key}) > 0;
}

void NotifyState::add(Date day, const std::string& key) { sent_.emplace(iso_text(day), key); }

void NotifyState::prune(Date today) {
    const std::string first = iso_text(today);
    // Days as YYYY-MM-DD sort as text in date order: with today 2026-12-22, "2026-12-21" goes and
    // today's own entries stay.
    for (auto it = sent_.begin(); it != sent_.end();)
        it = it->first < first ? sent_.erase(it) : std::next(it);
}

std::string NotifyState::text() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [day, key] : sent_) out += day + ' ' + key + '\n';
    return out;
}

}  // namespace vnt
