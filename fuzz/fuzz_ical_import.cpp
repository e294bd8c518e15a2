// vnt import through libical: any input is refused or becomes an event data
// file that the checker reads in step from its identifier line to its end
// marker, every entry a real date of the range (or a yearly one) and every
// text within its read size. The first byte chooses the range's length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eventfile/event_walk.h"
#include "eventfile/text_source.h"
#include "eventfile/writer.h"
#include "vnt/ical_import.h"
#include "vnt/libical_use.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

class Sound : public eventfile::EventWalker {
public:
    explicit Sound(const vnt::ImportOptions& o) : o_(o) {}
    long entries = 0;
    void line(const eventfile::WalkedLine& l) override {
        require(!l.cut && l.bytes.size() >= 2 && l.bytes.substr(l.bytes.size() - 2) == "\r\n");
        require(l.bytes.find('\0') == std::string_view::npos);
    }
    void entry(const eventfile::Occurrence& e, long) override {
        ++entries;
        require(e.note().empty() || e.note().front() != '-');
        using namespace std::chrono;
        if (e.year == 0) {
            const year_month_day d{year(2027), month(static_cast<unsigned>(e.month)), day(static_cast<unsigned>(e.day))};
            require(d.ok());
            return;
        }
        const vnt::Date d{year(e.year), month(static_cast<unsigned>(e.month)), day(static_cast<unsigned>(e.day))};
        require(d.ok() && d >= o_.from && d <= o_.to);
    }

private:
    const vnt::ImportOptions& o_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const vnt::LibicalUse libical;
    using namespace std::chrono;
    vnt::ImportOptions o;
    o.from = vnt::Date{year(2026), January, day(1)};
    o.to = vnt::add_days(o.from, data[0] % 64 * 12);
    o.max_steps = 20000;  // rules of every second stay quick
    const std::string ics(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string out, why;
    vnt::ImportSummary summary;
    if (!vnt::import_calendar(ics, o, out, summary, why)) return 0;
    eventfile::TextSource source(out);
    Sound sound(o);
    const eventfile::WalkResult r = eventfile::walk_event_file(source, sound);
    require(r.stop == eventfile::WalkStop::kAtEndMarker && out.substr(r.offset) == eventfile::end_line());
    require(sound.entries <= summary.occurrences);
    return 0;
}
