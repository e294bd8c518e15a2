/*
 * Turns a command's argv into a Parsed value and gives the commands one way to report errors and
 * print help. parse_options only records what it finds: the first usage problem goes into the
 * result and nothing is printed. help_or_usage then acts on that result, and a command goes on to
 * its options and operands only when it returns -1. Messages pass through complain to standard
 * error, while help texts go to standard output.
 */
#include "vnt/cli.h"

#include <cstdio>
#include <cstring>

#include "console/control_escape.h"

namespace vnt {

void complain(const std::string& message) {
    const std::string line = "vnt: " + con::escape_controls(message) + "\n";
    // Standard output is buffered, so it is flushed first to keep earlier results ahead of the
    // message when both streams go to one place.
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
}

int usage_error(const std::string& command, const std::string& message) {
    complain(message);
    const std::string help = command.empty() ? "vnt --help" : "vnt " + command + " --help";
    std::fprintf(stderr, "Try '%s' for more information.\n", help.c_str());
    return kUsage;
}

bool parse_number(std::string_view text, long min, long max, long& value) {
    // Nine digits at most, so v stays within 999999999 and cannot overflow even a 32-bit long.
    // Signs and spaces are refused, and value is left untouched on failure.
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}

char short_letter(std::string_view long_name) {
    // One table for every command, so that a letter means one thing.
    static constexpr struct {
        // Letters must stay distinct, because parse_options maps a letter back to one option:
        // "days" has 'w' since "date" holds 'd'.
        std::string_view name;
        char letter;
    } kLetters[] = {{"date", 'd'},   {"days", 'w'},  {"json", 'j'},    {"name", 'n'},
                    {"output", 'o'}, {"alarm", 'a'}, {"verbose", 'v'}};
    for (const auto& l : kLetters)
        if (l.name == long_name) return l.letter;
    return 0;
}

Parsed parse_options(int argc, char** argv, const option* table) {
    // Above any character code, so it cannot be mistaken for a short letter that getopt_long
    // returns.
    constexpr int kHelp = 0x10000;
    std::vector<option> all;
    // "+" is not used: options may follow the operands, GNU style; ":" makes
    // a missing argument its own case.
    std::string spec = ":";
    std::vector<std::pair<char, int>> letter_ids;
    for (const option* o = table; o->name; ++o) {
        all.push_back(*o);
        // A "date" entry that requires a value adds "d:" to spec, and its letter is kept with the
        // entry's val for the lookup below.
        if (const char letter = short_letter(o->name)) {
            spec += letter;
            if (o->has_arg == required_argument) spec += ':';
            letter_ids.emplace_back(letter, o->val);
        }
    }
    all.push_back({"help", no_argument, nullptr, kHelp});
    all.push_back({nullptr, 0, nullptr, 0});

    Parsed p;
    p.command = argv[0];
    optind = 0;  // a fresh scan for each command
    // Silences getopt's own messages; problems are reported through p.error.
    opterr = 0;
    for (;;) {
        // getopt_long sets index only for a long option, so -1 afterwards means a short letter.
        int index = -1;
        const int c = getopt_long(argc, argv, spec.c_str(), all.data(), &index);
        if (c == -1) break;
        if (c == kHelp) {
            p.help = true;
        } else if (c == '?' || c == ':') {
            const char* arg = argv[optind - 1];
            // For a long option lacking its value optopt holds its val, not a letter to show, so
            // the name comes from the argument, cut at '=': "--foo=3" gives "--foo".
            std::string name = optopt != 0 && std::strncmp(arg, "--", 2) != 0
                                   ? std::string("-") + static_cast<char>(optopt)
                                   : std::string(arg).substr(0, std::string(arg).find('='));
            // The first problem is kept, but scanning goes on, so a later --help is still seen.
            if (p.error.empty())
                p.error = c == ':' ? "option '" + name + "' needs a value"
                                   : "unknown option '" + name + "'";
        } else {
            int id = c;
            std::string name;
            if (index >= 0) {
                // The table's name is used, so an abbreviation such as "--outp" is reported as
                // "--output".
                name = std::string("--") + all[static_cast<std::size_t>(index)].name;
            } else {  // a short letter: the id of its long option
                name = std::string("-") + static_cast<char>(c);
                for (const auto& [letter, val] : letter_ids)
                    if (letter == c) id = val;
            }
            p.options.push_back({id, name, optarg ? optarg : ""});
        }
    }
    // getopt_long has moved the operands behind the options, so they start at optind.
    for (int i = optind; i < argc; ++i) p.operands.emplace_back(argv[i]);
    return p;
}

int print_help(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // A write error such as a full disk may appear only when the buffer is flushed.
    return std::fflush(stdout) == 0 ? kOk : kProblems;
}

int help_or_usage(const Parsed& p, const char* help) {
    // Help wins over a usage error on the same command line.
    if (p.help) return print_help(help);
    return p.error.empty() ? -1 : usage_error(p.command, p.error);
}

std::optional<Date> date_option(const Parsed& p, const ParsedOption& o) {
    const std::optional<Date> d = parse_iso_date(o.value);
    if (!d) {
        // "-d 7" written for a window of days, as some other programs take it.
        long days = 0;
        // The hint appears only for whole numbers from 0 to 999.
        const std::string hint = parse_number(o.value, 0, 999, days) ? " (a window of days is -w, --days)" : "";
        usage_error(p.command, o.name + " takes a date as YYYY-MM-DD, not '" + o.value + "'" + hint);
    }
    return d;
}

int no_event_file(const Parsed& p) { return usage_error(p.command, "no event data file given"); }

std::string version_text() {
    return std::string("vnt ") + VNT_VERSION +
           "\nEvent data files for the rest of Linux: the reminder checker's reader and "
           "calendar, with libical for iCalendar.\n";
}

std::string main_help() {
    return "Usage: vnt COMMAND [OPTION]... FILE...\n"
           "Check, list and add to the reminder checker's event data files (.VNT), and\n"
           "take them to and from iCalendar (.ics).\n"
           "\n"
           "Commands:\n"
           "  check FILE...          report what the checker would misread, line by line\n"
           "  list FILE...           list what falls due, as text or JSON\n"
           "  add FILE --name TEXT --date DATE [--note TEXT]\n"
           "                         add an event, creating the file if need be\n"
           "  export FILE...         write the entries as an iCalendar file or a vdir\n"
           "  import FILE.ics...     write calendars' events as an event data file\n"
           "  notify [FILE...]       desktop notifications of what falls due soon\n"
           "\n"
           "Options:\n"
           "  --help                 this help; 'vnt COMMAND --help' for a command's own\n"
           "  --version              the version\n"
           "\n"
           "Exit status: 0 all well, 1 problems found or a file could not be used,\n"
           "2 bad usage. The manual page vnt(1) says more.\n";
}

}  // namespace vnt
