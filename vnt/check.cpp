// vnt check: what the checker would misread in an event data file, one
// finding a line as FILE:LINE: message.
#include <string>

#include "console/control_escape.h"
#include "eventfile/calendar.h"
#include "eventfile/format.h"
#include "vnt/check_file.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/event_files.h"
#include "vnt/files.h"

namespace vnt {
namespace {

// Checks one file; false when it could not be read. A refused identifier
// line is a finding of check_data, not a failure to read.
bool check_file(const std::string& path, const eventfile::Calendar& cal, long& due_count,
                const FindingOut& out) {
    return with_event_file(path, [&](eventfile::ByteSource& source) {
        check_data(source, path, cal, due_count, out);
        return true;
    });
}

std::string help() {
    const std::string kept = std::to_string(eventfile::kMaxDue);
    return "Usage: vnt check [--date YYYY-MM-DD] FILE...\n"
           "Read each event data file as the reminder checker reads it and report, one a\n"
           "line as FILE:LINE: message, what it would refuse, misread or never show: line\n"
           "ends, the identifier line, lines longer than their read size, numbers, dates,\n"
           "block ends, the end marker, and entries past the " + kept + " it keeps over all its\n"
           "files (counted from today, or the date given, over a year).\n"
           "\n"
           "  -d, --date YYYY-MM-DD   count the " + kept + " from this date instead of today\n"
           "      --help              this help\n"
           "\n"
           "Exit status: 0 when nothing was found, 1 when something was or a file could\n"
           "not be read, 2 for bad usage.\n";
}

}  // namespace

int check_command(int argc, char** argv) {
    enum { kDate = 1 };
    static const option kOptions[] = {{"date", required_argument, nullptr, kDate},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, help().c_str()); end >= 0) return end;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        const auto d = date_option(p, o);
        if (!d) return kUsage;
        today = *d;
    }
    if (p.operands.empty()) return no_event_file(p);

    const eventfile::Calendar cal = calendar_on(today);
    long due_count = 0;
    int status = kOk;
    // The findings go out as they come, a buffer's worth at a time.
    constexpr std::size_t kFlushAt = std::size_t{64} * 1024;
    std::string out;
    bool written = true;
    for (const std::string& path : p.operands) {
        const auto finding = [&](const Finding& f) {
            out += con::escape_controls(path + ":" + std::to_string(f.line) + ": " + f.message) + "\n";
            status = kProblems;
            if (out.size() >= kFlushAt && written) {
                written = write_output("", out);
                out.clear();
            }
        };
        if (!check_file(path, cal, due_count, finding)) status = kProblems;
        if (!written) return kProblems;
    }
    return write_output("", out) ? status : kProblems;
}

}  // namespace vnt
