// vnt check on any bytes: the findings come in line order, each at a line
// the file has, without a control character; read whole or in small pieces
// the file gives the same findings. The first byte chooses today's date and
// how the bytes arrive; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/control_escape.h"
#include "eventfile/calendar.h"
#include "eventfile/text_source.h"
#include "vnt/check_file.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::vector<vnt::Finding> findings(std::string_view file, std::size_t piece, const eventfile::Calendar& cal) {
    std::vector<vnt::Finding> out;
    eventfile::TextSource source(file, piece);
    long due = 0;
    vnt::check_data(source, "f.vnt", cal, due, [&out](const vnt::Finding& f) { out.push_back(f); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const eventfile::Calendar cal(static_cast<int16_t>(2024 + data[0] % 8), static_cast<int16_t>(1 + data[0] % 12), 28);
    const std::vector<vnt::Finding> whole = findings(file, std::string_view::npos, cal);
    const std::vector<vnt::Finding> pieces = findings(file, 1 + (data[0] >> 4), cal);
    require(whole.size() == pieces.size());
    // A CR alone may become a line end (the CR-only conversion), so a file
    // has at most one line per line feed or CR, and one more.
    long lines = 1;
    for (const char c : file) lines += c == '\n' || c == '\r';
    long last = 1;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const vnt::Finding& f = whole[i];
        require(f.line >= last && f.line <= lines);
        require(f.line == pieces[i].line && f.message == pieces[i].message);
        require(!f.message.empty() && con::escape_controls(f.message) == f.message);
        last = f.line;
    }
    return 0;
}
