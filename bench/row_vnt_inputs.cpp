// vnt import on very long and hostile calendars: a text of 20 MB, 20,000
// changed occurrences, 60,000 added and 60,000 excluded dates, a time zone
// whose rule recurs every second from the year 1. Each is to take a few
// seconds at most: time close to linear in the calendar's length.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/rows.h"

namespace bench {
namespace {

constexpr double kTargetMs = 3000;

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//vnt bench//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string day(int n) {  // YYYYMMDD of 1 January 2026 and n days
    using namespace std::chrono;
    const year_month_day d{sys_days(year(2026) / January / 1) + days(n)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

std::string long_text() {
    return calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260301\r\nSUMMARY:" + std::string(20'000'000, 'x') +
                    "\r\nEND:VEVENT\r\n");
}

std::string many_overrides() {
    std::string body = "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20260101T090000Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n";
    for (int i = 0; i < 20000; ++i)
        body += "BEGIN:VEVENT\r\nUID:m\r\nRECURRENCE-ID:" + day(i) + "T090000Z\r\nDTSTART:" + day(i) +
                "T100000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    return calendar(body);
}

std::string many_dates() {
    std::string body = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260101T090000Z\r\nSUMMARY:R\r\n";
    char buf[64];
    for (int i = 0; i < 60000; ++i) {
        std::snprintf(buf, sizeof buf, "RDATE:%sT09%02d%02dZ\r\n", day(i % 400).c_str(), i / 60 % 60, i % 60);
        body += buf;
        std::snprintf(buf, sizeof buf, "EXDATE:%sT10%02d%02dZ\r\n", day(i % 400).c_str(), i / 60 % 60, i % 60);
        body += buf;
    }
    return calendar(body + "END:VEVENT\r\n");
}

std::string hostile_zone() {
    return calendar("BEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\nDTSTART:00010101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Bad:20260301T090000\r\nSUMMARY:Z\r\nEND:VEVENT\r\n");
}

}  // namespace

std::vector<Row> vnt_input_rows(const Context& cx) {
    const struct {
        const char* what;
        std::string (*make)();
    } inputs[] = {
        {"a summary of 20 MB", long_text},
        {"20,000 changed occurrences", many_overrides},
        {"60,000 added and 60,000 excluded dates", many_dates},
        {"a zone rule of every second from the year 1", hostile_zone},
    };
    std::vector<Row> rows;
    for (const auto& in : inputs) {
        const std::string path = cx.work + "/vnt-input.ics";
        {
            std::ofstream f(path, std::ios::binary);
            f << in.make();
        }
        ChildSpec import;
        import.argv = {cx.vnt, "import", "--from", "2026-01-01", path};
        std::vector<ChildCost> costs;
        const ChildCost first = run_child(import);
        for (int i = 0; i < std::min(cx.runs, 3); ++i) costs.push_back(run_child(import));
        Row row;
        row.what = std::string("vnt import, ") + in.what + " (" + mb_text(static_cast<double>(size_of(path))) + ")";
        const double ms = median(wall_of(costs));
        std::vector<long> rss;
        for (const ChildCost& c : costs) rss.push_back(c.max_rss_kb);
        row.ours = ms_text(ms);
        row.reference = mb_text(static_cast<double>(median(rss)) * 1024) + " peak memory";
        row.target = "< 3 s";
        row.met = first.status == 0 && ms < kTargetMs ? Met::kYes : Met::kNo;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bench
