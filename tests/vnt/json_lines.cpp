/*
 * Reads the listing strictly, with one cursor moving through the text from the opening bracket to
 * the closing one. The fixed text between values must match to the letter, key order and spaces
 * included, while strings and the day count are decoded. Every step leaves the cursor just past
 * what it took.
 */
#include "json_lines.h"

#include <stdexcept>

#include "console/cp437.h"

namespace vnt_test {
namespace {

// A JSON string at `pos` (its opening quote), decoded; pos moves past it.
std::string json_string(const std::string& s, std::size_t& pos) {
    if (s.at(pos) != '"') throw std::runtime_error("a string expected at " + s.substr(pos));
    std::string out;
    for (++pos; s.at(pos) != '"'; ++pos) {
        if (s[pos] != '\\') {
            out += s[pos];
            continue;
        }
        const char c = s.at(++pos);
        if (c == 'u') {
            con::append_utf8(out, static_cast<char32_t>(std::stoul(s.substr(pos + 1, 4), nullptr, 16)));
            pos += 4;
        } else {
            out += c == 'n' ? '\n' : c;
        }
    }
    ++pos;
    return out;
}

void expect(const std::string& s, std::size_t& pos, const std::string& text) {
    if (s.compare(pos, text.size(), text) != 0) throw std::runtime_error("'" + text + "' expected at " + s.substr(pos, 40));
    pos += text.size();
}

}  // namespace

std::vector<ListedObject> listed_objects(const std::string& json) {
    std::vector<ListedObject> out;
    std::size_t pos = 0;
    expect(json, pos, "[");
    while (json.at(pos) != ']') {
        expect(json, pos, out.empty() ? "\n{\"name\": " : ",\n{\"name\": ");
        ListedObject o;
        o.name = json_string(json, pos);
        expect(json, pos, ", \"note\": ");
        o.note = json_string(json, pos);
        expect(json, pos, ", \"date\": ");
        o.date = json_string(json, pos);
        expect(json, pos, ", \"days\": ");
        const std::size_t end = json.find(',', pos);
        o.days = std::stoi(json.substr(pos, end - pos));
        pos = end;
        expect(json, pos, ", \"file\": ");
        o.file = json_string(json, pos);
        expect(json, pos, "}");
        out.push_back(o);
        // After the last object a newline leads to the bracket; between objects a comma stands
        // here, which the next round expects.
        if (json.at(pos) == '\n') ++pos;
    }
    return out;
}

}  // namespace vnt_test
