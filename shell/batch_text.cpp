/*
 * Expands the parameters and variables of a batch line and extracts label names, keeping no state
 * between calls. Both label functions cut the name at the first blank and leave its case alone, so
 * ":end x" and "goto :end" both give "end".
 */
#include "shell/batch_text.h"

#include "shell/text.h"

namespace shell {

// Works in one pass from left to right; inserted text is not scanned again, so a % inside a value
// stays.
std::string substitute_params(std::string_view line, const std::vector<std::string>& params,
                              const VariableLookup& variables) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A % that ends the line has nothing to introduce and is kept.
        if (c != '%' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            // One digit is taken, so %12 gives params[1] followed by "2".
            size_t n = static_cast<size_t>(next - '0');
            if (n < params.size()) out += params[n];
            ++i;
        } else if (const size_t close = line.find('%', i + 1);
                   variables && close != std::string_view::npos &&
                   line.substr(i + 1, close - i - 1).find_first_of(" \t") == std::string_view::npos) {
            if (const std::optional<std::string> value = variables(line.substr(i + 1, close - i - 1)))
                out += *value;
            // Goes on after the closing %, which would otherwise open another name.
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> label_of_line(std::string_view line) {
    line = trim_leading_blanks(line);
    // A lone ":" passes this test and gives an empty label, not nullopt.
    if (line.empty() || line[0] != ':') return std::nullopt;
    line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    return std::string(line.substr(0, end));
}

std::string goto_target(std::string_view tail) {
    tail = trim_leading_blanks(tail);
    // Just one colon goes: "::x" gives ":x".
    if (!tail.empty() && tail[0] == ':') tail.remove_prefix(1);
    size_t end = 0;
    while (end < tail.size() && !is_blank(tail[end])) ++end;
    return std::string(tail.substr(0, end));
}

}  // namespace shell
