// vnt: list on the scan's million events (against wc -l, and its memory at
// two sizes), list of a year of 100k yearly events against calendar and
// remind, import of a large calendar against the Python libraries a user
// would pick instead, and export of 100k entries. The memory rows: check,
// list and export of a 300 MB file against list of the 40 MB one.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "bench/bench_data.h"
#include "bench/rows.h"

namespace bench {
namespace {

// The memory rows depend on the ratios between these counts: 1000000 to 100000 is 10, and 7500000
// to 1000000 is 7.5. A peak that grew with the file would therefore land far above the 1.05 limit.
constexpr int kLarge = 1000000, kSmall = 100000, kHuge = 7500000;
constexpr int kYearly = 100000, kYearlySmall = 10000;
// Divisible by the five event kinds, so write_calendar makes 1200 of each. Every weekly one adds a
// moved occurrence, which gives 7200 VEVENT blocks in all.
constexpr int kCalendarEvents = 6000;
constexpr int kExport = 100000;
// An upper bound on cx.runs for the slow rows: the default 7 becomes 3, while a smaller --runs
// value stays as it is.
constexpr int kMaxSlowRuns = 3;

// A four-digit year gives ten characters and the terminator, which fits the buffer. compact() cuts
// this text by position, so the two must change together.
std::string iso(std::chrono::year_month_day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

// Takes the digits at offsets 0, 5 and 8 of the iso() form: 2026-03-09 becomes 20260309.
std::string compact(std::chrono::year_month_day d) {
    std::string s = iso(d);
    return s.substr(0, 4) + s.substr(5, 2) + s.substr(8, 2);
}

// The result is in kilobytes. Callers multiply by 1024 before mb_text(), which expects bytes;
// ratios of two peaks need no conversion.
long median_rss(const std::vector<ChildCost>& costs) {
    std::vector<long> v;
    for (const auto& c : costs) v.push_back(c.max_rss_kb);
    return median(v);
}

// A calendar as the calendar programs export them: weekly meetings in a time
// zone with exceptions and moved occurrences, monthly ones by weekday,
// yearly all-day events, daily series and single events, from a year before
// today on. Returns its size.
off_t write_calendar(const std::string& path, std::chrono::year_month_day today, int events) {
    using namespace std::chrono;
    // Binary mode keeps the "\r\n" that the lambda below writes exactly as it is; iCalendar lines
    // end in CRLF.
    std::ofstream f(path, std::ios::binary);
    const auto line = [&](const std::string& s) { f << s << "\r\n"; };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//vnt bench//EN");
    line("BEGIN:VTIMEZONE");
    // The TZID parameters further down refer to this name, so it must stay the same in all of
    // them.
    line("TZID:Europe/Berlin");
    line("BEGIN:DAYLIGHT");
    line("TZOFFSETFROM:+0100");
    line("TZOFFSETTO:+0200");
    line("DTSTART:19700329T020000");
    line("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU");
    line("END:DAYLIGHT");
    line("BEGIN:STANDARD");
    line("TZOFFSETFROM:+0200");
    line("TZOFFSETTO:+0100");
    line("DTSTART:19701025T030000");
    line("RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU");
    line("END:STANDARD");
    line("END:VTIMEZONE");
    // The day arithmetic goes through sys_days, which carries over month and year ends. Start days
    // repeat after 365 events: event 365 falls on the same day as event 0.
    const sys_days start = sys_days(today) - days(365);
    for (int i = 0; i < events; ++i) {
        const year_month_day d(start + days(i % 365));
        const std::string uid = "event-" + std::to_string(i) + "@bench";
        line("BEGIN:VEVENT");
        line("UID:" + uid);
        line("DTSTAMP:20260101T000000Z");
        line("SUMMARY:Event " + std::to_string(i) + ", planning; room " + std::to_string(i % 40));
        // The doubled backslashes leave \, and \n in the file. These are iCalendar's text escapes,
        // so the second line of the text does not break the content line.
        line("DESCRIPTION:Agenda for the meeting: figures\\, plans and the next steps that the team "
             "agreed on last time\\nSecond line");
        switch (i % 5) {
        case 0:
            line("DTSTART;TZID=Europe/Berlin:" + compact(d) + "T093000");
            line("DTEND;TZID=Europe/Berlin:" + compact(d) + "T100000");
            line("RRULE:FREQ=WEEKLY;BYDAY=MO,WE");
            // The excluded day is 14 days after the start and the moved one below is 7 days after
            // it, so the two changes never name the same day. Both repeat the 09:30 start time,
            // since an exception refers to an occurrence by its full date and time.
            line("EXDATE;TZID=Europe/Berlin:" + compact(year_month_day(start + days(i % 365 + 14))) + "T093000");
            break;
        case 1:
            line("DTSTART;TZID=Europe/Berlin:" + compact(d) + "T140000");
            line("RRULE:FREQ=MONTHLY;BYDAY=2TU");
            break;
        case 2:
            line("DTSTART;VALUE=DATE:" + compact(d));
            line("RRULE:FREQ=YEARLY");
            break;
        case 3:
            // The last two kinds start after today instead of a year back. Here i % 300 is at most
            // 298, so a series of 20 days ends by day 317, inside the 365 days that import_row
            // asks for.
            line("DTSTART;VALUE=DATE:" + compact(year_month_day(sys_days(today) + days(i % 300))));
            line("RRULE:FREQ=DAILY;COUNT=20");
            break;
        default:
            line("DTSTART:" + compact(year_month_day(sys_days(today) + days(i % 360))) + "T120000Z");
            break;
        }
        line("END:VEVENT");
        // The second VEVENT carries the same UID as the series, and its RECURRENCE-ID gives the
        // original 09:30 start; together they mark it as a replacement for one occurrence and not
        // as a new event.
        if (i % 5 == 0) {  // one occurrence moved an hour later
            const std::string moved = compact(year_month_day(start + days(i % 365 + 7)));
            line("BEGIN:VEVENT");
            line("UID:" + uid);
            line("DTSTAMP:20260101T000000Z");
            line("RECURRENCE-ID;TZID=Europe/Berlin:" + moved + "T093000");
            line("DTSTART;TZID=Europe/Berlin:" + moved + "T103000");
            line("SUMMARY:Event " + std::to_string(i) + " (moved)");
            line("END:VEVENT");
        }
    }
    line("END:VCALENDAR");
    // Closing flushes the stream's buffer. Without it the size read next could miss the end of the
    // file.
    f.close();
    return size_of(path);
}

// Times list and wc alternately on the large file, then runs list alone on the small one. The
// peaks of the timed large runs serve the memory row too, so the large file needs no further runs.
void list_scan_rows(const Context& cx, std::vector<Row>& rows) {
    const std::string wc = find_on_path("wc");
    const std::string large = cx.work + "/vnt-scan-1m.vnt", small = cx.work + "/vnt-scan-100k.vnt";
    const double bytes = static_cast<double>(write_events(large, EventFormat::kWatchdue, kLarge, cx.today));
    write_events(small, EventFormat::kWatchdue, kSmall, cx.today);
    ChildSpec list;
    list.argv = {cx.vnt, "list", large};
    ChildSpec count;
    count.argv = {wc, "-l", large};
    const PairCosts costs = run_pair(list, count, cx.runs);
    ChildSpec list_small = list;
    list_small.argv = {cx.vnt, "list", small};
    std::vector<ChildCost> small_costs;
    // Only the peak memory of these runs is used, so they need neither a partner nor an untimed
    // run ahead of them.
    for (int i = 0; i < cx.runs; ++i) small_costs.push_back(run_child(list_small));

    Row speed;
    speed.what = "vnt list, 1M events (" + mb_text(bytes) + "), none due";
    const double ours = median(wall_of(costs.a)), theirs = median(wall_of(costs.b));
    speed.ours = ms_text(ours);
    speed.reference = ms_text(theirs) + " wc -l";
    speed.ratio = ratio_text(ours / theirs);
    speed.target = "<= 3";
    // The exit status comes from the untimed first run, the time from the medians of the later
    // ones. Ours is divided by theirs here, so smaller is better.
    speed.met = costs.first_a.status == 0 && ours / theirs <= 3 ? Met::kYes : Met::kNo;

    Row memory;
    memory.what = "vnt list, peak memory, 1M / 100k events";
    const double big = static_cast<double>(median_rss(costs.a)) * 1024;
    const double little = static_cast<double>(median_rss(small_costs)) * 1024;
    memory.ours = mb_text(big) + " / " + mb_text(little);
    memory.reference = "the 100k run";
    memory.ratio = ratio_text(big / little);
    memory.target = "flat (<= 1.05)";
    memory.met = big / little <= 1.05 ? Met::kYes : Met::kNo;
    rows.push_back(speed);
    rows.push_back(memory);
}

// Runs list against each peer that is installed, then against itself on a tenth of the events. The
// yearly files are written first because the peer rows and the memory row share them.
void list_year_rows(const Context& cx, std::vector<Row>& rows) {
    std::string calendar, remind, why_not;
    find_peers(calendar, remind, why_not);
    const std::string ours = cx.work + "/vnt-yearly.vnt", small = cx.work + "/vnt-yearly-10k.vnt";
    write_yearly_events(ours, EventFormat::kWatchdue, kYearly, cx.today);
    write_yearly_events(small, EventFormat::kWatchdue, kYearlySmall, cx.today);
    ChildSpec list;
    list.argv = {cx.vnt, "list", "--days", "365", ours};
    list.out = cx.work + "/vnt-yearly.out";
    // Each spec has an output file of its own, because the sizes of the two lists are compared
    // after the runs.
    ChildSpec list_small = list;
    list_small.argv = {cx.vnt, "list", "--days", "365", small};
    list_small.out = cx.work + "/vnt-yearly-10k.out";

    // Returns a skipped row before it looks at `peer` when `program` is empty, so callers may pass
    // a spec with no arguments for a peer that is missing.
    const auto peer_row = [&](const std::string& name, const std::string& program, const ChildSpec& peer) {
        Row row;
        row.what = "vnt list --days 365, 100k yearly events, all due: " + name;
        row.target = ">= 100 x faster";
        if (program.empty()) {
            row.met = Met::kSkipped;
            row.note = name + " " + why_not;
            return row;
        }
        // The peers take minutes at 100k: one timed run each.
        const PairCosts costs = run_pair(list, peer, 1);
        const double a = median(wall_of(costs.a)), b = median(wall_of(costs.b));
        row.ours = ms_text(a);
        row.reference = ms_text(b) + " " + name;
        // The peer's time over ours, the reverse of the wc row: 20 ms against 3000 ms gives 150.00
        // x, which meets the target of 100.
        row.ratio = ratio_text(b / a) + " x";
        row.met = costs.first_a.status == 0 && b / a >= 100 ? Met::kYes : Met::kNo;
        if (costs.first_b.status != 0) row.note = name + " ended with status " + std::to_string(costs.first_b.status);
        return row;
    };
    ChildSpec cal_peer;
    // The peer's input is written only if the peer is there to read it. Each peer gets the same
    // number of events in its own format.
    if (!calendar.empty()) {
        write_yearly_events(cx.work + "/vnt-yearly.calendar", EventFormat::kBsdCalendar, kYearly, cx.today);
        cal_peer.argv = {calendar, "-f", cx.work + "/vnt-yearly.calendar", "-A", "365"};
    }
    rows.push_back(peer_row("calendar -A 365", calendar, cal_peer));
    ChildSpec rem_peer;
    if (!remind.empty()) {
        write_yearly_events(cx.work + "/vnt-yearly.rem", EventFormat::kRemind, kYearly, cx.today);
        rem_peer.argv = {remind, "-s12", cx.work + "/vnt-yearly.rem"};
    }
    rows.push_back(peer_row("remind -s12", remind, rem_peer));

    // Memory against the size of the list: 100k against 10k events.
    std::vector<ChildCost> big, little;
    for (int i = 0; i < std::min(cx.runs, kMaxSlowRuns); ++i) {
        big.push_back(run_child(list));
        little.push_back(run_child(list_small));
    }
    Row memory;
    memory.what = "vnt list --days 365, peak memory, 100k / 10k yearly events";
    const double m_big = static_cast<double>(median_rss(big)), m_little = static_cast<double>(median_rss(little));
    memory.ours = mb_text(m_big * 1024) + " / " + mb_text(m_little * 1024);
    // Both output files were last written by the loop above, so this must come after it. The
    // quotient tells how many times longer the larger list is.
    const double list_growth = static_cast<double>(size_of(list.out)) / static_cast<double>(size_of(list_small.out));
    memory.reference = "list " + ratio_text(list_growth) + " x longer";
    memory.ratio = ratio_text(m_big / m_little);
    memory.target = "<= the list's growth";
    // Memory may grow with the list but no faster: with a list 10 times longer, peaks of 50 MB and
    // 8 MB give 6.25 and pass.
    memory.met = m_big / m_little <= list_growth ? Met::kYes : Met::kNo;
    rows.push_back(memory);
}

// Both programs expand the same calendar over the same span, from today to 365 days later.
Row import_row(const Context& cx) {
    Row row;
    row.target = ">= 10 x faster";
    const std::string python = "/usr/bin/python3";
    const std::string script = std::string(BENCH_DIR) + "/ical_occurrences.py";
    const std::string ics = cx.work + "/vnt-bench.ics";
    const off_t bytes = write_calendar(ics, cx.today, kCalendarEvents);
    row.what = "vnt import, " + std::to_string(kCalendarEvents) + " events (" +
               mb_text(static_cast<double>(bytes)) + "), a year";
    const std::string from = iso(cx.today);
    const std::string to = iso(std::chrono::year_month_day(std::chrono::sys_days(cx.today) + std::chrono::days(365)));
    ChildSpec ours;
    ours.argv = {cx.vnt, "import", "--from", from, "--to", to, ics};
    ChildSpec theirs;
    theirs.argv = {python, script, ics, from, to};
    const PairCosts costs = run_pair(ours, theirs, std::min(cx.runs, kMaxSlowRuns));
    // A script that fails marks the row as skipped, not missed, since there is then no time to
    // compare with. The check follows run_pair(), so all the runs are over by then.
    if (costs.first_b.status != 0) {
        row.met = Met::kSkipped;
        row.note = "python3-icalendar and python3-recurring-ical-events are needed for this row";
        return row;
    }
    const double a = median(wall_of(costs.a)), b = median(wall_of(costs.b));
    row.ours = ms_text(a);
    row.reference = ms_text(b) + " python3 icalendar + recurring-ical-events";
    row.ratio = ratio_text(b / a) + " x";
    row.met = costs.first_a.status == 0 && b / a >= 10 ? Met::kYes : Met::kNo;
    return row;
}

// No other program is compared here. The reference column shows the peak memory instead, the ratio
// stays empty, and the target is a fixed time.
Row export_row(const Context& cx) {
    Row row;
    row.what = "vnt export, 100k entries";
    const std::string file = cx.work + "/vnt-export.vnt";
    write_events(file, EventFormat::kWatchdue, kExport, cx.today);
    ChildSpec ours;
    ours.argv = {cx.vnt, "export", file};
    std::vector<ChildCost> costs;
    const ChildCost first = run_child(ours);
    for (int i = 0; i < cx.runs; ++i) costs.push_back(run_child(ours));
    const double ms = median(wall_of(costs));
    row.ours = ms_text(ms);
    row.reference = mb_text(static_cast<double>(median_rss(costs)) * 1024) + " peak memory";
    row.target = "< 1 s";
    row.met = first.status == 0 && ms < 1000 ? Met::kYes : Met::kNo;
    return row;
}

// The peak memory of check, list and export on a file of 7.5M events
// (300 MB, none due within list's 30 days), each against list's on the
// bench's file of 1M events (40 MB): a command that reads the file as the
// checker does stays flat.
void memory_rows(const Context& cx, std::vector<Row>& rows) {
    // Writes its own files and takes nothing from list_scan_rows(), so these rows can be run
    // alone.
    const std::string large = cx.work + "/vnt-300mb.vnt", small = cx.work + "/vnt-40mb.vnt";
    const double bytes = static_cast<double>(write_events(large, EventFormat::kWatchdue, kHuge, cx.today));
    const double small_bytes = static_cast<double>(write_events(small, EventFormat::kWatchdue, kLarge, cx.today));
    // The peak of `command` on `file`: the median of a few runs on the small
    // file, one run on the large one (the peak does not vary).
    const auto peak = [&](const char* command, const std::string& file, int runs, ChildCost* last) {
        ChildSpec spec;
        spec.argv = {cx.vnt, command, "--date", iso(cx.today), file};
        std::vector<ChildCost> costs;
        for (int i = 0; i < runs; ++i) costs.push_back(run_child(spec));
        if (last != nullptr) *last = costs.back();
        return static_cast<double>(median_rss(costs)) * 1024;
    };
    // Measured once, ahead of the loop: it is the reference for list and also appears in the notes
    // of check and export.
    const double list_small = peak("list", small, std::min(cx.runs, kMaxSlowRuns), nullptr);
    for (const char* command : {"check", "list", "export"}) {
        // Flat in the file's size: the command's peak on the 300 MB file
        // against its own on the 40 MB file.
        const double reference =
            std::string(command) == "list" ? list_small : peak(command, small, 1, nullptr);
        ChildCost cost;
        // A single run, so `cost` describes the very run whose peak is reported.
        const double ours = peak(command, large, 1, &cost);
        Row row;
        row.what = std::string("vnt ") + command + ", peak memory, " + mb_text(bytes) + " file";
        row.ours = mb_text(ours) + " (" + ms_text(cost.wall_ms) + ")";
        row.reference = mb_text(reference) + " vnt " + command + ", " + mb_text(small_bytes) + " file";
        row.ratio = ratio_text(ours / reference);
        row.target = "flat (<= 1.05)";
        // check ends with 1: its file has no end marker.
        const bool ran = cost.status == 0 || (std::string(command) == "check" && cost.status == 1);
        row.met = ran && ours / reference <= 1.05 ? Met::kYes : Met::kNo;
        // A failure note takes precedence over the comparison with list. The list row gets no such
        // note, because that figure is already its reference.
        if (!ran)
            row.note = std::string("vnt ") + command + " ended with status " + std::to_string(cost.status);
        else if (std::string(command) != "list")
            row.note = "vnt list on the " + mb_text(small_bytes) + " file: " + mb_text(list_small);
        rows.push_back(row);
    }
}

}  // namespace

// A part of its own in the runner's table, so --only can select the rows with the 300 MB file or
// leave them out.
std::vector<Row> vnt_memory_rows(const Context& cx) {
    std::vector<Row> rows;
    memory_rows(cx, rows);
    return rows;
}

// An exception in one step loses the rows collected before it; the runner then shows a single
// skipped row for the whole part.
std::vector<Row> vnt_rows(const Context& cx) {
    std::vector<Row> rows;
    list_scan_rows(cx, rows);
    list_year_rows(cx, rows);
    rows.push_back(import_row(cx));
    rows.push_back(export_row(cx));
    return rows;
}

}  // namespace bench
