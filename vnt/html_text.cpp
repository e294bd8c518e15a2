#include "vnt/html_text.h"

#include <cctype>
#include <cstdint>

#include "console/cp437.h"

namespace vnt {
namespace {

// The tags a description holds; those that end a line say so.
struct Tag {
    std::string_view name;
    bool ends_line;
};
constexpr Tag kTags[] = {
    {"a", false},     {"b", false},      {"big", false},  {"blockquote", true}, {"body", false}, {"br", true},
    {"code", false},  {"del", false},    {"div", true},   {"em", false},        {"font", false}, {"h1", true},
    {"h2", true},     {"h3", true},      {"h4", true},    {"h5", true},         {"h6", true},    {"head", false},
    {"hr", true},     {"html", false},   {"i", false},    {"img", false},       {"ins", false},  {"li", true},
    {"ol", true},     {"p", true},       {"pre", true},   {"s", false},         {"small", false}, {"span", false},
    {"strike", false}, {"strong", false}, {"sub", false}, {"sup", false},       {"table", true}, {"td", false},
    {"th", false},    {"tr", true},      {"tt", false},   {"u", false},         {"ul", true},
};

struct Entity {
    std::string_view name;
    char32_t code;
};
constexpr Entity kEntities[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},     {"ndash", 0x2013},  {"mdash", 0x2014},  {"hellip", 0x2026}, {"lsquo", 0x2018},
    {"rsquo", 0x2019},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"laquo", 0xAB},    {"raquo", 0xBB},
    {"bull", 0x2022},   {"middot", 0xB7},   {"copy", 0xA9},     {"reg", 0xAE},      {"trade", 0x2122},
    {"euro", 0x20AC},   {"deg", 0xB0},      {"eacute", 0xE9},   {"egrave", 0xE8},   {"ecirc", 0xEA},
    {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},    {"auml", 0xE4},     {"ouml", 0xF6},
    {"uuml", 0xFC},     {"Auml", 0xC4},     {"Ouml", 0xD6},     {"Uuml", 0xDC},     {"szlig", 0xDF},
    {"ccedil", 0xE7},   {"ntilde", 0xF1},   {"iacute", 0xED},   {"oacute", 0xF3},   {"uacute", 0xFA},
};

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The tag at `lt` (a "<"): its name in lower case and whether it closes, and
// where it ends (past its ">"); false when it is no tag of kTags.
bool tag_at(std::string_view s, std::size_t lt, const Tag*& tag, std::size_t& past) {
    std::size_t i = lt + 1;
    if (i < s.size() && s[i] == '/') ++i;
    const std::size_t name_at = i;
    while (i < s.size() && is_name_char(s[i])) ++i;
    if (i == name_at || i - name_at > 10) return false;
    if (i < s.size() && s[i] != '>' && s[i] != '/' && !std::isspace(static_cast<unsigned char>(s[i]))) return false;
    std::string name(s.substr(name_at, i - name_at));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    tag = nullptr;
    for (const Tag& t : kTags)
        if (t.name == name) tag = &t;
    if (!tag) return false;
    // A tag holds no "<": the search stops at the next one, so that a text
    // of many "<" takes time linear in its length.
    const std::size_t gt = s.find_first_of("<>", i);
    if (gt == std::string_view::npos || s[gt] != '>') return false;
    past = gt + 1;
    return true;
}

// The entity at `amp` (a "&"): its character and where it ends; false for
// none.
bool entity_at(std::string_view s, std::size_t amp, char32_t& c, std::size_t& past) {
    constexpr std::size_t kLongest = 10;  // "&#x10FFFF;" and every name
    const std::size_t semi = s.substr(amp + 1, kLongest).find(';');
    if (semi == std::string_view::npos) return false;
    const std::string_view body = s.substr(amp + 1, semi);
    past = amp + 1 + semi + 1;
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        std::uint32_t v = 0;
        for (const char d : digits) {
            const int n = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(d))
                              ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                              : -1;
            if (n < 0) return false;
            v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(n);
            if (v > 0x10FFFF) return false;
        }
        if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return false;
        c = v;
        return true;
    }
    for (const Entity& e : kEntities)
        if (e.name == body) {
            c = e.code;
            return true;
        }
    return false;
}

}  // namespace

bool looks_like_html(std::string_view text) {
    const Tag* tag = nullptr;
    std::size_t past = 0;
    for (std::size_t lt = text.find('<'); lt != std::string_view::npos; lt = text.find('<', lt + 1))
        if (tag_at(text, lt, tag, past)) return true;
    return false;
}

std::string html_to_text(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    bool blank = false;  // white space met since the last character written
    // The one blank that white space before a character makes, but at the
    // start of a line.
    const auto space = [&] {
        if (blank && !out.empty() && out.back() != '\n') out += ' ';
        blank = false;
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        const Tag* tag = nullptr;
        std::size_t past = 0;
        char32_t decoded = 0;
        if (c == '<' && tag_at(html, i, tag, past)) {
            if (tag->ends_line) {
                if (!out.empty() && out.back() != '\n') out += '\n';
                blank = false;
            }
            i = past;
        } else if (c == '&' && entity_at(html, i, decoded, past)) {
            space();
            con::append_utf8(out, decoded);
            i = past;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            ++i;
        } else {
            // A byte as it stands (UTF-8 sequences pass through whole).
            space();
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace vnt
