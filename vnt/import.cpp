// vnt import: a calendar's events as an event data file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/files.h"
#include "vnt/ical_import.h"
#include "vnt/libical_use.h"

namespace vnt {
namespace {

const char kHelp[] =
    "Usage: vnt import [--from YYYY-MM-DD] [--to YYYY-MM-DD] [-o OUT.VNT] FILE.ics\n"
    "Write every occurrence of the calendar's events that starts within the range\n"
    "as an event data file: one block for each event (nine occurrences at most a\n"
    "block), the SUMMARY as its name and the first line of the DESCRIPTION (else\n"
    "the LOCATION) as the note, in code page 437. Recurrences (RRULE, RDATE,\n"
    "EXDATE, changed occurrences) come from libical; cancelled ones are left out.\n"
    "An event that comes every year on the same date becomes one entry for every\n"
    "year. FILE.ics may be - for standard input.\n"
    "\n"
    "      --from YYYY-MM-DD  the range's first day (default today)\n"
    "      --to YYYY-MM-DD    its last day (default one year after the first)\n"
    "  -o, --output FILE      write to FILE (replaced whole) instead of standard output\n"
    "      --help             this help\n"
    "\n"
    "A summary of what was read, written and left out goes to standard error.\n"
    "Exit status: 0, 1 when the calendar could not be read or the file written,\n"
    "2 for bad usage.\n";

// libical writes its own warnings on standard error ("Encountered END
// before BEGIN"); vnt's summary says what matters, so they are kept off it
// while libical reads.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

int import_command(int argc, char** argv) {
    enum { kOutput = 1, kFrom, kTo };
    static const option kOptions[] = {{"output", required_argument, nullptr, kOutput},
                                      {"from", required_argument, nullptr, kFrom},
                                      {"to", required_argument, nullptr, kTo},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, kHelp); end >= 0) return end;
    std::string output;
    std::optional<Date> from, to;
    for (const ParsedOption& o : p.options) {
        if (o.id == kOutput) output = o.value;
        if (o.id == kFrom || o.id == kTo) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            (o.id == kFrom ? from : to) = d;
        }
    }
    if (p.operands.size() != 1)
        return usage_error(p.command, p.operands.empty() ? "no calendar file given" : "one calendar file at a time");
    ImportOptions options;
    options.from = from ? *from : local_today();
    if (to) {
        options.to = *to;
    } else {
        // One year on; 29 February goes to 28 February.
        const Date next{options.from.year() + std::chrono::years(1), options.from.month(), options.from.day()};
        options.to = next.ok() ? next : Date{next.year(), next.month(), std::chrono::day(28)};
    }
    if (options.to < options.from) return usage_error(p.command, "--to is before --from");

    const std::string& path = p.operands.front();
    const std::string shown = path == "-" ? "standard input" : path;
    std::string ics, why;
    if (!(path == "-" ? read_fd(0, ics, why) : read_whole(path, ics, why))) {
        complain(shown + ": " + why);
        return kProblems;
    }

    const LibicalUse libical;
    std::string out;
    ImportSummary summary;
    bool imported = false;
    {
        const QuietStderr quiet;
        imported = import_calendar(ics, options, out, summary, why);
    }
    if (!imported) {
        complain(shown + ": " + why);
        return kProblems;
    }
    if (!write_output(output, out)) return kProblems;
    complain(summary_text(summary, options));
    return kOk;
}

}  // namespace vnt
