// vnt import on small calendars, each showing one thing the file must not
// lose: changes of a series from one occurrence on (RANGE=THISANDFUTURE),
// the zone an occurrence is dated in, yearly events that end or have
// exceptions, texts (typographic characters, HTML, cuts), files cut short,
// several inputs, and what --verbose names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventfile/event_reader.h"
#include "eventfile/line_reader.h"
#include "eventfile/text_source.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

// Every piece passed in must end in CR LF, as the parts are joined with nothing between them.
// `head` lands before the first event, where properties of the whole calendar such as
// X-WR-TIMEZONE belong.
std::string calendar(const std::string& events, const std::string& head = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + head + events + "END:VCALENDAR\r\n";
}

// Two calls with the same uid describe one series: the first gives the rule, later ones with a
// RECURRENCE-ID change its occurrences. `lines` must end in CR LF, or END:VEVENT would run on into
// the last property.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// The entries of an event data file as "M/D/Y name: note" lines, in order,
// as the checker reads them.
std::vector<std::string> entries_of(const std::string& vnt_text) {
    struct Entries : eventfile::OccurrenceSink {
        std::vector<std::string> lines;
        // The reader is never told to stop, so surplus entries show up in the comparison too.
        bool full() const override { return false; }
        void take(const eventfile::Occurrence& e) override {
            // The year is printed as the file has it, so an entry for every year reads "6/12/0".
            // Name and note keep their code page 437 bytes; expected strings have to be written in
            // those bytes, not in UTF-8.
            lines.push_back(std::to_string(e.month) + "/" + std::to_string(e.day) + "/" + std::to_string(e.year) +
                            " " + std::string(e.name()) + (e.note().empty() ? "" : ": " + std::string(e.note())));
        }
    } entries;
    eventfile::TextSource source(vnt_text);
    eventfile::LineReader in(source);
    // Text without the identifier line gives an empty list and no failure here; the caller's
    // comparison then shows the entries as missing.
    if (eventfile::identifier_ok(in)) eventfile::read_blocks(in, entries);
    return entries.lines;
}

using Lines = std::vector<std::string>;

// Runs the import with `ics` on standard input and the range fixed to 2026. TZ is set on every
// call, with UTC as default, so the dates do not depend on the zone of the machine that runs the
// test.
Outcome import(const std::string& ics, const std::vector<std::string>& extra = {}, const std::string& zone = "UTC") {
    std::vector<std::string> args = {"import", "--from", "2026-01-01", "--to", "2026-12-31"};
    // Extra options go in before the "-" that stands for standard input.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("-");
    return vnt(args, "", ics, {{"TZ", zone}});
}

// RECURRENCE-ID names an occurrence by its original time, and the distance from there to the new
// DTSTART shifts that occurrence and the later ones. In the first case 19 January moves to the
// 20th, a day and an hour on, so 26 January becomes the 27th and 9 February the 10th. 2 February
// has a change of its own, which wins over the range and puts it on the 4th.
TEST(VntImportCases, ThisAndFutureMovesEveryLaterOccurrence) {
    // The original dates are 5, 12, 19 and 26 January, 2 and 9 February. COUNT=6 counts these, so
    // moved occurrences replace originals and never add to the six.
    const std::string weekly = event("w", "DTSTART:20260105T090000Z\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\nSUMMARY:Weekly\r\n");
    const struct {
        const char* what;
        // With two range changes the shifts do not add up. From 12 January on it is one day (12 to
        // 13, 19 to 20); from the 26th on it is two days from the original date (26 to 28, 2
        // February to the 4th, the 9th to the 11th).
        std::string ics;
        // The series moved by a month shows why original dates before the range matter: 8 December
        // goes to 5 January, 28 days on, so 15, 22 and 29 December land on 12, 19 and 26 January,
        // and 5 January on 2 February. Looking only at originals from 1 January on would lose four
        // of the five.
        Lines entries;
    } cases[] = {
        {"moved from the third on, one later one moved again",
         calendar(weekly +
                  event("w", "RECURRENCE-ID;RANGE=THISANDFUTURE:20260119T090000Z\r\nDTSTART:20260120T100000Z\r\n"
                             "SUMMARY:Moved\r\n") +
                  event("w", "RECURRENCE-ID:20260202T090000Z\r\nDTSTART:20260204T090000Z\r\nSUMMARY:Once\r\n")),
         {"1/5/2026 Weekly", "1/12/2026 Weekly", "1/20/2026 Moved", "1/27/2026 Moved", "2/4/2026 Once",
          "2/10/2026 Moved"}},
        {"cancelled from the third on",
         calendar(weekly + event("w", "RECURRENCE-ID;RANGE=THISANDFUTURE:20260119T090000Z\r\n"
                                      "DTSTART:20260119T090000Z\r\nSTATUS:CANCELLED\r\nSUMMARY:Weekly\r\n")),
         {"1/5/2026 Weekly", "1/12/2026 Weekly"}},
        {"two changes: the later one holds from its own date",
         calendar(weekly +
                  event("w", "RECURRENCE-ID;RANGE=THISANDFUTURE:20260112T090000Z\r\nDTSTART:20260113T090000Z\r\n"
                             "SUMMARY:Tuesdays\r\n") +
                  event("w", "RECURRENCE-ID;RANGE=THISANDFUTURE:20260126T090000Z\r\nDTSTART:20260128T090000Z\r\n"
                             "SUMMARY:Wednesdays\r\n")),
         {"1/5/2026 Weekly", "1/13/2026 Tuesdays", "1/20/2026 Tuesdays", "1/28/2026 Wednesdays",
          "2/4/2026 Wednesdays", "2/11/2026 Wednesdays"}},
        {"moved a month on, the occurrences of the month before into the range",
         calendar(event("m", "DTSTART;VALUE=DATE:20251201\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\nSUMMARY:Mondays\r\n") +
                  event("m", "RECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20251208\r\nDTSTART;VALUE=DATE:20260105\r\n"
                             "SUMMARY:Later\r\n")),
         {"1/5/2026 Later", "1/12/2026 Later", "1/19/2026 Later", "1/26/2026 Later", "2/2/2026 Later"}},
        {"all day",
         calendar(event("d", "DTSTART;VALUE=DATE:20260105\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Bins\r\n") +
                  event("d", "RECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20260112\r\nDTSTART;VALUE=DATE:20260114\r\n"
                             "SUMMARY:Bins\r\n")),
         {"1/5/2026 Bins", "1/14/2026 Bins", "1/21/2026 Bins", "1/28/2026 Bins"}},
    };
    for (const auto& c : cases) {
        const Outcome r = import(c.ics);
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(entries_of(r.out), c.entries) << c.what;
    }
}

// A call at 23:30 in New York and a meeting at 07:00 in Tokyo land on the
// day a calendar program shows them on where the viewer is; dates and
// floating times stay as written.
TEST(VntImportCases, TimesAreDatedInTheViewersZone) {
    // New York is four hours behind UTC on this date, so the call is at 03:30 UTC on the 11th:
    // 04:30 in Berlin, 12:30 in Tokyo. The meeting is at 22:00 UTC on the 10th, which is 23:00 in
    // Berlin and 18:00 in New York. The UTC event falls on midnight in Berlin, so already on the
    // 11th.
    const std::string ics = calendar(
        event("ny", "DTSTART;TZID=America/New_York:20260310T233000\r\nSUMMARY:Call\r\n") +
            event("tk", "DTSTART;TZID=Asia/Tokyo:20260311T070000\r\nSUMMARY:Meeting\r\n") +
            event("utc", "DTSTART:20260310T230000Z\r\nSUMMARY:UTC\r\n") +
            event("fl", "DTSTART:20260310T233000\r\nSUMMARY:Floating\r\n") +
            event("ad", "DTSTART;VALUE=DATE:20260310\r\nSUMMARY:All day\r\n"),
        "X-WR-TIMEZONE:Asia/Tokyo\r\n");
    const struct {
        std::vector<std::string> args;
        // The zone of the process, which decides only when --zone is absent. The New York row also
        // shows that X-WR-TIMEZONE does not override it: the UTC event stays on the 10th, though
        // it is the 11th in Tokyo.
        const char* tz;
        // Entries are expected in the order of the events in the calendar, not by date: the call
        // on the 11th comes before the meeting on the 10th.
        Lines entries;
    } cases[] = {
        {{}, "Europe/Berlin", {"3/11/2026 Call", "3/10/2026 Meeting", "3/11/2026 UTC", "3/10/2026 Floating", "3/10/2026 All day"}},
        {{}, "America/New_York", {"3/10/2026 Call", "3/10/2026 Meeting", "3/10/2026 UTC", "3/10/2026 Floating", "3/10/2026 All day"}},
        {{"--zone", "Asia/Tokyo"}, "Europe/Berlin", {"3/11/2026 Call", "3/11/2026 Meeting", "3/11/2026 UTC", "3/10/2026 Floating", "3/10/2026 All day"}},
        // Each in its own zone; a UTC time in the calendar's.
        {{"--zone", "event"}, "Europe/Berlin", {"3/10/2026 Call", "3/11/2026 Meeting", "3/11/2026 UTC", "3/10/2026 Floating", "3/10/2026 All day"}},
    };
    for (const auto& c : cases) {
        const Outcome r = import(ics, c.args, c.tz);
        EXPECT_EQ(r.status, 0) << r.err;
        // `args` is either empty or an option with its value, so index 1 is the zone named.
        EXPECT_EQ(entries_of(r.out), c.entries) << c.tz << (c.args.empty() ? "" : " " + c.args[1]);
    }
}

// Two events share the unknown zone, yet it is named once. Tokyo as the viewer's zone makes the
// fallback visible: 23:30 taken as UTC would be 08:30 the next day there, while 23:30 as written
// keeps its date.
TEST(VntImportCases, AnUnknownZoneIsAWarningThatNamesIt) {
    const Outcome r = import(calendar(event("m", "DTSTART;TZID=Mars/Olympus:20260310T233000\r\nSUMMARY:Rover\r\n") +
                                          event("n", "DTSTART;TZID=Mars/Olympus:20260311T233000\r\nSUMMARY:Rover\r\n"),
                                      "X-WR-TIMEZONE:Atlantis/Capital\r\n"),
                             {}, "Asia/Tokyo");
    EXPECT_EQ(r.status, 0);
    // The whole of standard error is compared, so a repeated warning or another order fails as
    // well.
    EXPECT_EQ(r.err,
              "vnt: warning: standard input: unknown time zone \"Atlantis/Capital\" (X-WR-TIMEZONE): ignored\n"
              "vnt: warning: standard input: unknown time zone \"Mars/Olympus\" (TZID, with no VTIMEZONE of that "
              "name): its times are taken as written\n"
              "vnt: 2 events read, 2 occurrences written in 2 blocks\n");
    EXPECT_EQ(entries_of(r.out), (Lines{"3/10/2026 Rover", "3/11/2026 Rover"}));
}

// Only a yearly event that never ends and has no exception becomes an entry
// of year 0: the checker must stop where the calendar stops.
TEST(VntImportCases, AYearlyEventBecomesEveryYearOnlyWithoutEndOrException) {
    // The start lies years before the range, which holds a single occurrence, 12 June 2026. Each
    // case therefore gives one entry, and only its year tells the outcomes apart.
    const std::string start = "DTSTART;VALUE=DATE:20200612\r\nSUMMARY:Birthday\r\n";
    const struct {
        const char* what;
        std::string lines;
        // True expects year 0. The other rules look the same within 2026 and differ only later:
        // COUNT=30 from 2020 ends in 2049, and the EXDATE drops 2028. An entry for every year
        // would be wrong from then on.
        bool every_year;
    } cases[] = {
        {"for ever", start + "RRULE:FREQ=YEARLY\r\n", true},
        {"until after the range", start + "RRULE:FREQ=YEARLY;UNTIL=20300101\r\n", false},
        {"a count that reaches past it", start + "RRULE:FREQ=YEARLY;COUNT=30\r\n", false},
        {"an exception after the range", start + "RRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:20280612\r\n", false},
        {"an added date", start + "RRULE:FREQ=YEARLY\r\nRDATE;VALUE=DATE:20280613\r\n", false},
    };
    for (const auto& c : cases) {
        const Outcome r = import(calendar(event("b", c.lines)));
        EXPECT_EQ(entries_of(r.out), Lines{c.every_year ? "6/12/0 Birthday" : "6/12/2026 Birthday"}) << c.what;
    }
    // A changed occurrence after the range is an exception too.
    const Outcome moved = import(calendar(event("b", start + "RRULE:FREQ=YEARLY\r\n") +
                                          event("b", "RECURRENCE-ID;VALUE=DATE:20280612\r\nDTSTART;VALUE=DATE:20280613\r\n"
                                                     "SUMMARY:Birthday\r\n")));
    // The move to 13 June 2028 leaves 2026 untouched, but a year 0 entry would still show 12 June
    // in 2028.
    EXPECT_EQ(entries_of(moved.out), Lines{"6/12/2026 Birthday"});
}

TEST(VntImportCases, TextsKeepWhatCodePage437CanSay) {
    const struct {
        const char* what;
        // UTF-8, as calendars carry it. Some literals are split in two because a hex escape takes
        // in every hex digit after it: the "c" of "cake" would otherwise become part of the byte
        // before it.
        std::string lines;
        // The result is in code page 437, where \xA2 is o with acute and \x81 is u with diaeresis.
        // Only the first line of a description that has text becomes the note: a leading <br> is
        // passed over, and what follows a later <br> or paragraph is dropped.
        const char* entry;
    } cases[] = {
        {"typographic quotes, dashes and dots", "SUMMARY:Mum\xE2\x80\x99s birthday \xE2\x80\x93 \xE2\x80\x9C" "cake\xE2\x80\x9D\xE2\x80\xA6\r\n",
         "3/1/2026 Mum's birthday - \"cake\"..."},
        {"no-break and thin spaces", "SUMMARY:10\xC2\xA0km\xE2\x80\x89run\r\n", "3/1/2026 10 km run"},
        {"letters the code page lacks and has", "SUMMARY:\xC5\x81\xC3\xB3" "d\xC5\xBA and Z\xC3\xBCrich \xE2\x82\xAC" "5\r\n",
         "3/1/2026 L\xA2" "dz and Z\x81rich EUR5"},
        {"a character it cannot say", "SUMMARY:Smile \xE2\x98\xBA\r\n", "3/1/2026 Smile ?"},
        {"an HTML description, as Google writes them",
         "SUMMARY:Party\r\nDESCRIPTION:<p>Bring <b>cake</b>&nbsp;&amp; candles<br>and a card</p><p>Second</p>\r\n",
         "3/1/2026 Party: Bring cake & candles"},
        {"entities and an HTML line end first", "SUMMARY:Gig\r\nDESCRIPTION:<br><i>Tom</i> &ndash; live &#8211; &#x263A;\r\n",
         "3/1/2026 Gig: Tom - live - ?"},
        {"a plain text with less-than signs", "SUMMARY:Maths\r\nDESCRIPTION:3 < 4 > 2 and <3\r\n",
         "3/1/2026 Maths: 3 < 4 > 2 and <3"},
        {"a cut name loses the blanks the cut leaves", "SUMMARY:" + std::string(38, 'a') + "   bbb\r\n",
         "3/1/2026 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const auto& c : cases) {
        // The fixed all-day date gives every entry the prefix 3/1/2026, so the cases differ in
        // their texts alone.
        const Outcome r = import(calendar(event("t", "DTSTART;VALUE=DATE:20260301\r\n" + c.lines)));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(entries_of(r.out), Lines{c.entry}) << c.what;
    }
}

TEST(VntImportCases, AFileCutShortSaysSo) {
    // Both cuts are taken from this one valid calendar. The first leaves half an END:VEVENT line;
    // the second keeps the event whole and loses only the calendar's end, which is still refused.
    const std::string whole = calendar(event("a", "DTSTART;VALUE=DATE:20260301\r\nSUMMARY:A\r\n"));
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {whole.substr(0, whole.find("END:VEVENT") + 3), "cut short: the file ends inside a VEVENT, without its END:VEVENT"},
        {whole.substr(0, whole.find("END:VCALENDAR")), "cut short: the file ends inside a VCALENDAR, without its END:VCALENDAR"},
        {"hello\r\n", "not an iCalendar file"},
        {"BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n", "not an iCalendar file (no VCALENDAR in it)"},
    };
    for (const auto& c : cases) {
        const Outcome r = import(c.text);
        EXPECT_EQ(r.status, 1) << c.message;
        // Equality, not a search: the one message is all that is said, with no summary after it.
        EXPECT_EQ(r.err, std::string("vnt: standard input: ") + c.message + "\n");
        // Not even the identifier line may come out, or a redirected output would pass for an
        // empty event file.
        EXPECT_EQ(r.out, "");
    }
}

// Files, folders (every .ics in them: a vdir) and standard input at once;
// with -o, nothing is written unless every one could be read.
TEST(VntImportCases, SeveralFilesFoldersAndStandardInput) {
    Scratch dir;
    dir.write("a.ics", calendar(event("a", "DTSTART;VALUE=DATE:20260301\r\nSUMMARY:A\r\n")));
    dir.dir("vdir");
    dir.write("vdir/b.ics", calendar(event("b", "DTSTART;VALUE=DATE:20260302\r\nSUMMARY:B\r\n")));
    // The capital extension has to be accepted like the small one.
    dir.write("vdir/c.ICS", calendar(event("c", "DTSTART;VALUE=DATE:20260303\r\nSUMMARY:C\r\n")));
    // Reading this one would fail as not an iCalendar file, so status 0 below shows that it was
    // passed over.
    dir.write("vdir/notes.txt", "not a calendar");
    const std::string stdin_text = calendar(event("d", "DTSTART;VALUE=DATE:20260304\r\nSUMMARY:D\r\n"));
    const Outcome r = vnt({"import", "--from", "2026-01-01", "a.ics", "vdir", "-"}, dir.root().string(), stdin_text);
    EXPECT_EQ(r.status, 0) << r.err;
    // Inputs keep the order of the arguments, with the folder's files in the folder's place.
    EXPECT_EQ(entries_of(r.out), (Lines{"3/1/2026 A", "3/2/2026 B", "3/3/2026 C", "3/4/2026 D"}));
    EXPECT_EQ(r.err, "vnt: 4 events read, 4 occurrences written in 4 blocks\n");

    // Known contents, to tell an untouched file from one emptied or rewritten.
    dir.write("out.vnt", "the old file");
    dir.write("vdir/broken.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n");
    // One good file, a folder with one broken file and a missing file. Reading goes on after the
    // first failure, so each bad input gets its own message in a single run.
    const Outcome partly = vnt({"import", "-o", "out.vnt", "a.ics", "vdir", "missing.ics"}, dir.root().string());
    EXPECT_EQ(partly.status, 1);
    EXPECT_EQ(partly.err, "vnt: vdir/broken.ics: cut short: the file ends inside a VEVENT, without its END:VEVENT\n"
                          "vnt: missing.ics: No such file or directory\n"
                          "vnt: note: out.vnt was left as it was, as not every calendar could be read\n");
    EXPECT_EQ(dir.read("out.vnt"), "the old file");
}

// Each of the first three events has a different reason to be left out. "Off" is dated inside the
// range, so that only its status can exclude it.
TEST(VntImportCases, VerboseNamesEachEventLeftOutAndWhy) {
    const Outcome r = import(calendar(event("a", "DTSTART;VALUE=DATE:20250301\r\nSUMMARY:Last year\r\n") +
                                      event("b", "DTSTART;VALUE=DATE:20260301\r\nSTATUS:CANCELLED\r\nSUMMARY:Off\r\n") +
                                      event("c", "SUMMARY:No start\r\n") +
                                      event("d", "DTSTART;VALUE=DATE:20260302\r\nSUMMARY:Kept\r\n")),
                             {"--verbose"});
    // Leaving events out is no failure.
    EXPECT_EQ(r.status, 0);
    // One line for each event left out, in calendar order and by its summary, then the totals.
    // They must add up: four read, three left out, one written.
    EXPECT_EQ(r.err,
              "vnt: standard input: \"Last year\" left out: no occurrence from 2026-01-01 to 2026-12-31\n"
              "vnt: standard input: \"Off\" left out: cancelled\n"
              "vnt: standard input: \"No start\" left out: no start date\n"
              "vnt: 4 events read, 1 occurrence written in 1 block; left out: 1 cancelled, 1 event outside "
              "2026-01-01 to 2026-12-31, 1 event without a start date\n");
    EXPECT_EQ(entries_of(r.out), Lines{"3/2/2026 Kept"});
}

}  // namespace
}  // namespace vnt_test
