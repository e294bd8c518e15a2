// vnt notify: desktop notifications of what falls due within N days, each
// occurrence at most once a day.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/number_words.h"
#include "eventfile/due_table.h"
#include "eventfile/format.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/desktop_notifier.h"
#include "vnt/event_files.h"
#include "vnt/files.h"
#include "vnt/notify_files.h"
#include "vnt/notify_state.h"
#include "vnt/text.h"
#include "vnt/xdg_dirs.h"

namespace vnt {
namespace {

// Finds the occurrences that fall due, drops those already told of today and shows the rest on the
// desktop. notify_command lets Collect fill a vector of Due and then works with pointers into it,
// so the vector must not change after that. notifications_for turns the pointers into messages,
// for the dry run and for Sender alike. A real run sends from inside the update of the state file,
// so that what went out is noted by its key and written back in the same step. Without a usable
// state file it still sends, but ends with kProblems.
constexpr long kDefaultDays = 7, kMaxDays = eventfile::kWindowMax;
// Up to this many occurrences come as a notification each; more as one
// summary, so that a full week does not bury the desktop.
constexpr std::size_t kSingleMax = 3;
// The lines of a summary; the rest are counted.
constexpr std::size_t kSummaryLines = 10;

std::string help() {
    return "Usage: vnt notify [--days N] [--date YYYY-MM-DD] [--dry-run] [FILE...]\n"
    "Show desktop notifications of what falls due within N days from today in the\n"
    "event data files, each occurrence at most once a day: up to " + con::number_word(kSingleMax) + " as a\n"
    "notification each (the name and when, the note and the date; critical for\n"
    "today), more as one summary.\n"
    "\n"
    "  -w, --days N            the window: 0 to " + std::to_string(kMaxDays) + " days (default " +
    std::to_string(kDefaultDays) + ")\n"
    "  -d, --date YYYY-MM-DD   count from this date instead of today\n"
    "      --dry-run           print what would be sent; send and keep nothing\n"
    "      --help              this help\n"
    "\n"
    "Without FILE, the files listed in $XDG_CONFIG_HOME/duewatch/files\n"
    "(~/.config/duewatch/files), one a line. What was sent is kept in\n"
    "$XDG_STATE_HOME/duewatch/notified (~/.local/state/duewatch/notified).\n"
    "Exit status: 0; 1 when a file could not be read, or no notification could\n"
    "be shown (no session bus, no notification service); 2 bad usage.\n";
}

// One due occurrence with its texts already converted for display. It owns its strings, so it
// stays valid after the event file has been read.
struct Due {
    std::string name, note;  // UTF-8
    Date date;
    int days;
    int16_t adjusted;  // the checker's sort key
    std::string key;   // occurrence_key
};

// Keeps each occurrence due within the window, as the checker's scan does.
class Collect {
public:
    // `today` must be the day `cal` was made for: the day count comes from the calendar and the
    // date is counted from `today`.
    Collect(const eventfile::Calendar& cal, Date today, int16_t window, std::vector<Due>& out)
        : cal_(cal), today_(today), window_(window), out_(out) {}
    // To be set before each file is read; the path becomes part of the key of the occurrences
    // found from then on.
    void set_file(const std::string& file) { file_ = file; }
    bool full() const { return false; }
    // The texts pass through a DueEntry first, as in the checker, and are converted from there. If
    // today is 2024-12-30 and the adjusted day is 5 more than cal_.today(), days is 5 and the date
    // 2025-01-04.
    void take(const eventfile::Occurrence& e) {
        const auto adjusted = cal_.due(window_, e.month, e.day, e.year);
        if (!adjusted) return;
        eventfile::DueEntry entry{};
        eventfile::set_due_entry(entry, e.name(), e.note(), e.month, e.day, e.year, *adjusted);
        Due& d = out_.emplace_back();
        d.name = cp437_to_utf8(entry.name);
        d.note = cp437_to_utf8(entry.note);
        d.days = *adjusted - cal_.today();
        d.date = add_days(today_, d.days);
        d.adjusted = *adjusted;
        // Built from the entry's own code page 437 texts, not from the UTF-8 copies. A changed key
        // would make an occurrence already noted today look new, so its parts must stay the same
        // from run to run.
        d.key = occurrence_key(file_, d.date, entry.name, entry.note);
    }

private:
    const eventfile::Calendar& cal_;
    Date today_;
    int16_t window_;
    std::vector<Due>& out_;
    std::string file_;
};

// The file's full path, so that the same file named two ways is one file.
std::string full_path(const std::string& path) {
    // realpath needs room for PATH_MAX bytes. Where it fails, for a missing file say, the path is
    // kept as given and the read that follows reports the trouble.
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

std::string when(int days) {
    if (days == 0) return "today";
    if (days == 1) return "tomorrow";
    return "in " + std::to_string(days) + " days";
}

// A notification and the occurrences it tells of.
struct Outgoing {
    Notification n;
    // Points into the caller's vector of Due. In a summary it covers the occurrences that are only
    // counted as well, so that they too are noted as sent.
    std::vector<const Due*> covers;
};

// Expects `due` soonest first. Nothing due gives no notification, 3 give one each, and 12 give a
// single summary with ten lines and "and 2 more".
std::vector<Outgoing> notifications_for(const std::vector<const Due*>& due, long window) {
    std::vector<Outgoing> out;
    if (due.size() <= kSingleMax) {
        for (const Due* d : due) {
            Outgoing& o = out.emplace_back();
            o.n.summary = d->name + " " + when(d->days);
            o.n.body = (d->note.empty() ? "" : d->note + "\n") + iso_text(d->date);
            o.n.critical = d->days == 0;
            o.covers = {d};
        }
        return out;
    }
    Outgoing& o = out.emplace_back();
    o.covers = due;
    Notification& n = o.n;
    n.summary = std::to_string(due.size()) + " reminders due " +
                (window == 0 ? std::string("today") : "within " + std::to_string(window) + " days");
    for (std::size_t i = 0; i < due.size() && i < kSummaryLines; ++i) {
        const Due& d = *due[i];
        if (i > 0) n.body += '\n';
        n.body += d.name + " " + when(d.days) + " (" + iso_text(d.date) + ")";
        if (!d.note.empty()) n.body += ": " + d.note;
        // Looks only at the lines shown, which is enough because of the order: if something is due
        // today, it stands first.
        n.critical = n.critical || d.days == 0;
    }
    if (due.size() > kSummaryLines)
        n.body += "\nand " + std::to_string(due.size() - kSummaryLines) + " more";
    return out;
}

// The occurrences of `due` that `state` has not noted for today.
std::vector<const Due*> not_yet_sent(const std::vector<const Due*>& due, const NotifyState* state,
                                     Date today) {
    std::vector<const Due*> out;
    for (const Due* d : due)
        if (state == nullptr || !state->notified(today, d->key)) out.push_back(d);
    return out;
}

std::string damaged_text(const std::string& path, int line, bool replaced) {
    return path + ": not a state file of vnt notify (line " + std::to_string(line) + "); it " +
           (replaced ? "is" : "would be") + " replaced";
}

// Neither creates nor changes the state file. One that is unreadable or damaged is complained of
// and then counts as empty, so everything due is printed; the exit status tells only whether the
// output could be written.
int dry_run(const std::vector<const Due*>& due, const std::string& state_path, Date today, long window) {
    std::optional<NotifyState> state;
    std::string text, why;
    struct stat st {};
    // A state file that does not exist yet is the normal first run, so it is passed over without a
    // complaint.
    if (!state_path.empty() && ::stat(state_path.c_str(), &st) == 0) {
        int line = 0;
        if (!read_regular(state_path, text, why))
            complain(state_path + ": " + why);
        else if (!(state = NotifyState::parse(text, line)))
            complain(damaged_text(state_path, line, false));
    }
    const std::vector<const Due*> pending = not_yet_sent(due, state ? &*state : nullptr, today);
    std::string out;
    for (const Outgoing& o : notifications_for(pending, window)) {
        const Notification& n = o.n;
        out += (n.critical ? "critical: " : "normal: ") + n.summary + "\n";
        std::size_t pos = 0;
        // Prints the body line by line, indented. For "a\nb", of size 3, the ends are 1 and 3 and
        // pos goes 0, 2, 4, which stops the loop; the min turns "no further line break" into the
        // end of the text.
        while (pos <= n.body.size()) {
            const std::size_t end = std::min(n.body.find('\n', pos), n.body.size());
            out += "    " + n.body.substr(pos, end - pos) + "\n";
            pos = end + 1;
        }
    }
    // Tells apart the two reasons for having nothing to send: nothing is due, or what is due was
    // noted earlier today.
    if (pending.empty())
        out += due.empty() ? "nothing to send: nothing falls due\n"
                           : "nothing to send: all that falls due was notified today\n";
    return write_output("", out) ? kOk : kProblems;
}

// Sends the notifications of `due`, noting in `state` (when there is one)
// the occurrences of each that went out; false at the first that no service
// took, with the reason.
class Sender {
public:
    bool send(const std::vector<const Due*>& due, long window, NotifyState* state, Date today,
              std::string& why) {
        // Made at the first send, so a run that finds everything already noted makes no notifier.
        if (!notifier_) notifier_ = std::make_unique<DesktopNotifier>();
        for (const Outgoing& o : notifications_for(due, window)) {
            // Occurrences are noted only after their notification was shown. When one fails, those
            // before it stay noted, while it and the rest are left for a later run.
            if (!notifier_->show(o.n, why)) return false;
            if (state != nullptr)
                for (const Due* d : o.covers) state->add(today, d->key);
        }
        return true;
    }

private:
    std::unique_ptr<DesktopNotifier> notifier_;
};

// The one line that says no notification went out.
std::string not_shown(const std::string& why) {
    std::string text = "no notification could be shown: " + why;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') text += " (DBUS_SESSION_BUS_ADDRESS is not set: no session bus)";
    return text;
}

// Makes the state file where there is none yet, so that every update holds
// its lock. False with the reason.
bool ensure_state_file(const std::string& path, std::string& why) {
    // The path comes from notify_command, which joins its parts with "/", so there is a folder to
    // cut off.
    if (!make_dirs(path.substr(0, path.rfind('/')), why)) return false;
    const bool made = update_file(
        path,
        [](bool exists, const std::string&, std::string& out, std::string&) {
            // An existing file is left alone, even a damaged one, which the later update deals
            // with. Returning false with no reason means there is nothing to write, and the test
            // below counts that as success.
            if (exists) return false;
            out = NotifyState().text();
            return true;
        },
        why);
    if (made || why.empty()) return true;
    why = path + ": " + why;
    return false;
}

}  // namespace

int notify_command(int argc, char** argv) {
    enum { kDays = 1, kDryRun, kDate };
    static const option kOptions[] = {{"days", required_argument, nullptr, kDays},
                                      {"dry-run", no_argument, nullptr, kDryRun},
                                      {"date", required_argument, nullptr, kDate},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, help().c_str()); end >= 0) return end;
    long days = kDefaultDays;
    bool dry = false;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        if (o.id == kDays && !parse_number(o.value, 0, kMaxDays, days))
            return usage_error(p.command, "--days takes a number of days from 0 to " + std::to_string(kMaxDays) +
                                              ", not '" + o.value + "'");
        if (o.id == kDryRun) dry = true;
        if (o.id == kDate) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            today = *d;
        }
    }
    std::vector<std::string> files = p.operands;
    if (files.empty()) {
        FilesList list;
        std::string why;
        if (!read_files_list(list, why)) {
            complain(why);
            return kProblems;
        }
        // Files named on the command line replace the list entirely. An unreadable list ends with
        // kProblems, an empty one with a usage error.
        files = list.files;
        if (files.empty())
            return usage_error(p.command, "no event data file given, and none listed in " +
                                              (list.path.empty() ? "~/.config/duewatch/files" : list.path));
    }

    int status = kOk;
    const eventfile::Calendar cal = calendar_on(today);
    std::vector<Due> found;
    Collect collect(cal, today, static_cast<int16_t>(days), found);
    for (const std::string& f : files) {
        // The full path goes into the keys only; the file is read under the name it was given.
        collect.set_file(full_path(f));
        if (!read_event_file(f, collect)) status = kProblems;
    }
    std::vector<const Due*> due;
    // Taken in a loop of its own, after the last file, because a growing vector would leave
    // earlier pointers dangling.
    for (const Due& d : found) due.push_back(&d);
    eventfile::exchange_sort(due.data(), due.size(), [](const Due* d) { return d->adjusted; });

    const std::optional<std::string> state_dir = state_home();
    const std::string state_path =
        state_dir ? *state_dir + "/" + kOwnFolder + "/" + NotifyState::kFileName : "";
    // Comes before ensure_state_file, so that a dry run leaves no folder or file behind.
    if (dry) {
        const int out = dry_run(due, state_path, today, days);
        return out != kOk ? out : status;
    }
    // With nothing due the state file is neither made nor pruned.
    if (due.empty()) return status;

    Sender sender;
    std::string why;
    // Being unable to keep the state does not stop the notifications: they are sent with a null
    // state, nothing is noted, and the status is kProblems even if all were shown.
    if (state_path.empty() || !ensure_state_file(state_path, why)) {
        complain((state_path.empty() ? std::string("no home directory for the state") : why) +
                 "; what is sent cannot be kept, and may come again today");
        if (!sender.send(due, days, nullptr, today, why)) complain(not_shown(why));
        return kProblems;
    }
    std::string send_error;
    // Reading the state, sending and noting happen in one update, under the file's lock, so two
    // runs at once do not both find the same occurrence unsent.
    const bool updated = update_file(
        state_path,
        [&](bool, const std::string& old, std::string& out, std::string& reason) {
            int line = 0;
            std::optional<NotifyState> state = NotifyState::parse(old, line);
            if (!state) {
                complain(damaged_text(state_path, line, true));
                // Starting from an empty state means that what was already shown today is sent
                // again.
                state.emplace();
            }
            state->prune(today);
            const std::vector<const Due*> pending = not_yet_sent(due, &*state, today);
            // A failed send goes into send_error, not `reason`, and does not leave the function:
            // what was shown before the failure still has to be saved.
            if (!pending.empty() && !sender.send(pending, days, &*state, today, send_error))
                status = kProblems;
            out = state->text();
            // An empty reason marks a false return as "no change" and not as an error; the check
            // after the update relies on it.
            reason.clear();
            return out != old;
        },
        why);
    if (!updated && !why.empty()) {
        complain(state_path + ": " + why);
        status = kProblems;
    }
    // Told after the update, once the state has been dealt with, and separately from a failure to
    // write it, as both can happen in one run.
    if (!send_error.empty()) complain(not_shown(send_error));
    return status;
}

}  // namespace vnt
