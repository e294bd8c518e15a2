/*
 * Turns a text script into key codes in two independent steps. next_script_line fetches one
 * non-empty line and advances the caller's byte offset; it opens and closes the file on each call,
 * so that offset is the only state kept between calls. parse_key_line then walks the line, asking
 * named_key about a bracketed name and taking other bytes as their own codes.
 */
#include "console/key_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"
#include "console/pc_keys.h"

namespace con {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr NamedKey kNames[] = {
    {"Esc", key::kEsc},    {"Enter", key::kEnter}, {"Bksp", key::kBackspace},
    {"Tab", key::kTab},    {"Home", key::kHome},   {"End", key::kEnd},
    {"PgUp", key::kPgUp},  {"PgDn", key::kPgDn},   {"Up", key::kUp},
    {"Down", key::kDown},  {"Left", key::kLeft},   {"Right", key::kRight},
    {"Ins", key::kInsert}, {"Del", key::kDelete},  {"lt", '<'},
    {"F1", key::kF1},      {"F2", key::kF1 + 1},   {"F3", key::kF1 + 2},
    {"F4", key::kF1 + 3},  {"F5", key::kF1 + 4},   {"F6", key::kF1 + 5},
    {"F7", key::kF1 + 6},  {"F8", key::kF1 + 7},   {"F9", key::kF1 + 8},
    {"F10", key::kF10},    {"Nul", pc::kNul},      {"S-Tab", pc::kShiftTab},
};

int plain_named_key(std::string_view name) {
    for (const auto& k : kNames)
        if (k.name == name) return k.code;
    return -1;
}

// A name of the table, "Nul" (Ctrl-@) and "S-Tab" among them; "A-x" (Alt
// and a key), "C-x" (Ctrl and a letter, or Ctrl and a named key), "S-F1"
// (Shift and a named key).
int named_key(std::string_view name) {
    // The whole name is tried first because "S-Tab" is itself an entry: split at its prefix it
    // would end as -1.
    if (const int plain = plain_named_key(name); plain >= 0) return plain;
    if (name.size() > 2 && name[1] == '-' && (name[0] == 'A' || name[0] == 'C' || name[0] == 'S')) {
        const std::string_view rest = name.substr(2);
        const char held = name[0];
        if (rest.size() == 1) {
            const auto c = static_cast<unsigned char>(rest[0]);
            if (held == 'A') return pc::alt_key(c);
            // Keeping the low five bits turns either case into the control code: 'c' is 0x63 and
            // gives 3, the break.
            if (held == 'C' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return c & 0x1F;
            return -1;
        }
        const int plain = plain_named_key(rest);
        // Below 256 are named character keys and the -1 of an unknown name; only Alt can have a
        // code here, so "<C-lt>" is refused.
        if (plain < 256) return held == 'A' && plain > 0 ? pc::alt_key(plain) : -1;
        return pc::modified_key(plain, pc::Modifiers{held == 'S', held == 'C', held == 'A'});
    }
    return -1;
}

}  // namespace

std::vector<int> parse_key_line(std::string_view line) {
    std::vector<int> keys;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            size_t close = line.find('>', i + 1);
            if (close != std::string_view::npos) {
                int code = named_key(line.substr(i + 1, close - i - 1));
                if (code >= 0) {
                    keys.push_back(code);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Anything else, an unknown "<...>" included, is typed as it stands.
        keys.push_back(static_cast<uint8_t>(line[i]));
        // Only the "<" is consumed, so a name may still start right after it: "<<Up>" gives "<"
        // and then Up.
        ++i;
    }
    return keys;
}

bool next_script_line(const char* path, uint64_t* pos, std::string* line) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char buf[4096];
    auto offset = static_cast<off_t>(*pos);
    for (;;) {
        ssize_t n = pread(fd, buf, sizeof buf, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        offset += n;
        text.append(buf, static_cast<size_t>(n));
        // Enough once a non-empty line is complete.
        size_t start = text.find_first_not_of("\r\n");
        if (start != std::string::npos && text.find('\n', start) != std::string::npos) break;
    }
    close(fd);
    size_t start = text.find_first_not_of("\r\n");
    if (start == std::string::npos) {
        *pos += text.size();
        // The offset has moved past the blank lines just read, so a later call does not scan them
        // again.
        return false;
    }
    size_t end = text.find('\n', start);
    // These positions count from the old *pos: for "\r\nab\r\ncd" start is 2, end 5 and next 6, so
    // the line is "ab" and the next call begins at "cd". A last line without a line feed runs to
    // the end of the text.
    size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    *line = text.substr(start, end - start);
    *pos += next;
    return true;
}

}  // namespace con
