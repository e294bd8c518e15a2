// vnt import: calendars' events as an event data file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/number_words.h"
#include "eventfile/format.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/files.h"
#include "vnt/ical_import.h"
#include "vnt/libical_use.h"

namespace vnt {
namespace {

// Turns iCalendar input into one event data file, built whole in memory before it is written.
// import_command settles the options first, because the zone can decide what today is and so where
// the default range starts, and inputs_of makes a list of Inputs from the operands. Each one is
// read, parsed and handed to a CalendarImport while QuietStderr silences libical; run() comes
// once, after the last. Failures are gathered and told afterwards, and a single one keeps the
// output from being touched.
std::string help() {
    return "Usage: vnt import [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--zone ZONE]\n"
    "                  [-o OUT.VNT] [--verbose] FILE.ics|FOLDER|-...\n"
    "Write every occurrence of the calendars' events that starts within the range\n"
    "as an event data file: one block for each event (" + con::number_word(eventfile::kEntriesPerBlock) +
    " occurrences at most a\n"
    "block), the SUMMARY as its name and the first line of the DESCRIPTION (else\n"
    "the LOCATION) as the note, in code page 437. Recurrences (RRULE, RDATE,\n"
    "EXDATE, changed occurrences) come from libical; cancelled ones are left out.\n"
    "A time is dated in your time zone (TZ, else the system's), as calendar\n"
    "programs show it. An event that comes every year on the same date, for ever\n"
    "and without exceptions, becomes one entry for every year. A FOLDER gives\n"
    "every .ics file in it (a vdir); - is standard input.\n"
    "\n"
    "      --from YYYY-MM-DD  the range's first day (default today)\n"
    "      --to YYYY-MM-DD    its last day (default one year after the first)\n"
    "      --zone ZONE        date times in this zone (Europe/Berlin), or in each\n"
    "                         event's own with 'event'\n"
    "  -o, --output FILE      write to FILE (replaced whole) instead of standard\n"
    "                         output\n"
    "  -v, --verbose          name each event left out, and why\n"
    "      --help             this help\n"
    "\n"
    "A summary of what was read, written and left out goes to standard error.\n"
    "Nothing is written unless every file could be read. Exit status: 0, 1 when a\n"
    "calendar could not be read or the file written, 2 for bad usage.\n";
}

// libical writes its own warnings on standard error ("Encountered END
// before BEGIN"); vnt's summary says what matters, so they are kept off it
// while libical reads.
class QuietStderr {
public:
    // Works on descriptor 2 itself, not on the stream, so that text written by library code is
    // caught too. If the copy or /dev/null cannot be had, standard error stays as it is: without a
    // saved copy it could not be put back.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Flushed before the descriptor is restored, so that text buffered meanwhile does not come
        // out on the real standard error.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// A zone name of the system's time zone data (an IANA name such as
// Europe/Berlin): parts of letters, digits and "_+-", no "." or ".." among
// them, naming a zone file.
bool known_zone(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    std::size_t start = 0;
    // Runs one step past the end, so that the end closes a part just as a "/" does.
    // "Europe/Berlin" closes parts at 6 and 13; "Europe//Berlin" fails at 7, where start is 7 as
    // well, and a leading or trailing "/" fails in the same way.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (!std::isalnum(c) && c != '_' && c != '+' && c != '-') return false;
            continue;
        }
        if (i == start) return false;  // an empty part
        start = i + 1;
    }
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; fstat then turns
    // down what is not a regular file, and the first four bytes must be the "TZif" that opens a
    // compiled zone file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    struct stat st {};
    const bool zone = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, magic, 4) == 4 &&
                      std::string_view(magic, 4) == "TZif";
    ::close(fd);
    return zone;
}

bool ends_in_ics(const std::string& name) {
    // Five characters are the least that leave a name before the ending: "a.ICS" passes, ".ics"
    // does not. Hidden files are passed over.
    if (name.size() < 5 || name.front() == '.') return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ics";
}

// The calendar files an operand names: standard input, a file, or every
// .ics file of a folder (by name). False after the complaint.
struct Input {
    std::string name, path;  // path empty for standard input
};
bool inputs_of(const std::string& operand, std::vector<Input>& out) {
    if (operand == "-") {
        out.push_back({"standard input", ""});
        return true;
    }
    struct stat st {};
    // A failing stat is not reported here: a missing file joins the list, and its error comes when
    // import_command reads it.
    if (::stat(operand.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        out.push_back({operand, operand});
        return true;
    }
    DIR* d = ::opendir(operand.c_str());
    if (!d) {
        complain(operand + ": " + std::strerror(errno));
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (ends_in_ics(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
    // readdir gives names in no set order; sorting makes the same folder come out the same way on
    // each run.
    std::sort(names.begin(), names.end());
    const std::string prefix = operand.back() == '/' ? operand : operand + "/";
    for (const std::string& n : names) out.push_back({prefix + n, prefix + n});
    return true;
}

}  // namespace

int import_command(int argc, char** argv) {
    enum { kOutput = 1, kFrom, kTo, kZone, kVerbose };
    static const option kOptions[] = {{"output", required_argument, nullptr, kOutput},
                                      {"from", required_argument, nullptr, kFrom},
                                      {"to", required_argument, nullptr, kTo},
                                      {"zone", required_argument, nullptr, kZone},
                                      {"verbose", no_argument, nullptr, kVerbose},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, help().c_str()); end >= 0) return end;
    std::string output;
    std::optional<Date> from, to;
    ImportOptions options;
    bool verbose = false;
    for (const ParsedOption& o : p.options) {
        if (o.id == kOutput) output = o.value;
        if (o.id == kVerbose) verbose = true;
        if (o.id == kFrom || o.id == kTo) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            (o.id == kFrom ? from : to) = d;
        }
        if (o.id == kZone) {
            if (o.value == "event") {
                options.dating = ImportOptions::Dating::kEvent;
            } else if (known_zone(o.value)) {
                // The viewer's zone is the process's own, so the choice is made by setting TZ;
                // tzset makes the C library take it up.
                options.dating = ImportOptions::Dating::kViewer;
                ::setenv("TZ", o.value.c_str(), 1);
                ::tzset();
            } else {
                return usage_error(p.command, "--zone takes a time zone such as Europe/Berlin, or 'event', not '" +
                                                  o.value + "'");
            }
        }
    }
    if (p.operands.empty()) return usage_error(p.command, "no calendar file given");
    // Asked for only after the option loop, so that a --zone given anywhere on the command line is
    // already in force.
    options.from = from ? *from : local_today();
    if (to) {
        options.to = *to;
    } else {
        // One year on; 29 February goes to 28 February.
        const Date next{options.from.year() + std::chrono::years(1), options.from.month(), options.from.day()};
        // From 2024-02-29 the sum is 2025-02-29, which is not ok() and becomes 2025-02-28;
        // 2025-03-10 simply gives 2026-03-10.
        options.to = next.ok() ? next : Date{next.year(), next.month(), std::chrono::day(28)};
    }
    // Checked once the defaults are in, so a lone --to before today is refused too. Equal days are
    // a range of one day.
    if (options.to < options.from) return usage_error(p.command, "--to is before --from");

    std::vector<Input> inputs;
    bool every_input = true;
    // The call stands left of the && so that later operands are still looked at, and complained
    // of, after one has failed.
    for (const std::string& operand : p.operands) every_input = inputs_of(operand, inputs) && every_input;
    for (const Input& in : inputs)
        if (!output.empty() && !in.path.empty() && same_file(output, in.path))
            return usage_error(p.command, "-o " + output + " would write over the calendar it reads");

    // Declared ahead of the import and the parsed calendars, so it is destroyed after them: its
    // destructor frees libical's time zones.
    const LibicalUse libical;
    ImportSummary summary;
    CalendarImport import(options, summary);
    std::string out;
    std::vector<std::string> failures;
    {
        // Lives for this block alone. A complaint made inside it would be lost, which is why
        // failures are collected and printed after it.
        const QuietStderr quiet;
        for (const Input& in : inputs) {
            std::string text, why;
            std::vector<Component> calendars;
            if ((in.path.empty() ? read_fd(0, text, why) : read_whole(in.path, text, why)) &&
                parse_calendars(text, calendars, why))
                import.add(std::move(calendars), in.name);
            else
                failures.push_back(in.name + ": " + why);
        }
        // run() stays within the quiet block, as it may call libical again. After a failure it is
        // skipped and the command returns below, before write_output.
        if (failures.empty() && every_input) out = import.run();
    }
    for (const std::string& f : failures) complain(f);
    if (!every_input || !failures.empty()) {
        if (!output.empty()) complain("note: " + output + " was left as it was, as not every calendar could be read");
        return kProblems;
    }
    for (const std::string& w : summary.warnings) complain("warning: " + w);
    if (verbose)
        for (const std::string& l : summary.left_out) complain(l);
    // Written before the summary is printed, so that a failed write is not followed by a report of
    // success.
    if (!write_output(output, out)) return kProblems;
    complain(summary_text(summary, options));
    return kOk;
}

}  // namespace vnt
