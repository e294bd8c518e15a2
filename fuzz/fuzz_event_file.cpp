// The event data file reader through the whole scan into the due table: the
// first bytes choose today's date, the window and how the file's bytes
// arrive (all at once or in small pieces, so lines run across refills); the
// rest is the file. The entries read must be those a plain reading of the
// file gives, every stored entry must be due within the window, the table
// never holds more than its 200 entries, and the sort orders it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <vector>

#include "eventfile/calendar.h"
#include "eventfile/due_table.h"
#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "checker/scan.h"
#include "eventfile/text_source.h"
#include "eventfile/reference_reader.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::string text_of(const eventfile::Occurrence& e) {
    return eventfile::reference::entry_text(std::string(e.name()), std::string(e.note()), e.month, e.day, e.year);
}

class Collect : public eventfile::OccurrenceSink {
public:
    bool full() const override { return false; }
    void take(const eventfile::Occurrence& e) override { got.push_back(text_of(e)); }
    std::vector<std::string> got;
};

// The plain walk that vnt reads with.
class Walk : public eventfile::EventWalker {
public:
    void entry(const eventfile::Occurrence& e, long) override { got.push_back(text_of(e)); }
    std::vector<std::string> got;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const auto year = static_cast<int16_t>(1980 + data[0] % 128);
    const auto month = static_cast<int16_t>(1 + data[1] % 12);
    const auto day = static_cast<int16_t>(1 + data[2] % 31);
    const auto window = static_cast<int16_t>((data[3] | (data[4] & 1) << 8) % 366);
    const std::size_t piece = data[4] & 2 ? 1 + (data[4] >> 2) : std::size_t(-1);
    const std::string_view file(reinterpret_cast<const char*>(data) + 5, size - 5);

    {
        eventfile::TextSource source(file, piece);
        eventfile::LineReader in(source);
        Collect all;
        if (eventfile::identifier_ok(in)) eventfile::read_blocks(in, all);
        require(all.got == eventfile::reference::entries(file));
        eventfile::TextSource again(file, piece);
        Walk walk;
        eventfile::walk_event_file(again, walk);
        require(walk.got == all.got);
    }

    static eventfile::DueTable table;
    require(table.allocate());
    const eventfile::Calendar cal(year, month, day);
    eventfile::TextSource source(file, piece);
    const bool identified = checker::scan_source(source, window, cal, table);
    require(identified || table.count() == 0);
    require(table.count() >= 0 && table.count() <= eventfile::DueTable::kCapacity);

    table.sort();
    for (int i = 0; i < table.count(); ++i) {
        const eventfile::DueEntry& e = table[i];
        require(e.adjusted >= cal.today() && e.adjusted <= cal.today() + window);
        require(std::memchr(e.name, '\0', sizeof e.name) != nullptr);
        require(std::memchr(e.note, '\0', sizeof e.note) != nullptr);
        require(e.month >= 0 && e.month <= 12);
        if (i > 0) require(table[i - 1].adjusted <= e.adjusted);
    }
    return 0;
}
