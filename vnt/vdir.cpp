/*
 * Brings a folder of .ics items in line with one export. After open, each put records its item's
 * name in `kept_` and writes the file where the event has changed. finish must come last, as it
 * removes the export's own items whose names are not in `kept_`.
 */
#include "vnt/vdir.h"

#include <vector>

#include "vnt/cli.h"
#include "vnt/entry_uids.h"
#include "vnt/vevent_writer.h"

namespace vnt {
namespace {

// An item's name: its UID and this.
constexpr std::string_view kItemEnd = ".ics";

}  // namespace

bool Vdir::ours(const std::string& name) {
    const std::string_view n = name;
    // The size test refuses the bare name ".ics", which has no UID.
    return n.size() > kItemEnd.size() && n.substr(n.size() - kItemEnd.size()) == kItemEnd &&
           EntryUids::is_entry_uid(n.substr(0, n.size() - kItemEnd.size()));
}

bool Vdir::open(const std::string& path) {
    path_ = path;
    std::string why;
    if (folder_.open(path, why)) return true;
    complain(path + ": " + why);
    return false;
}

bool Vdir::put(const std::string& uid, const std::string& item) {
    const std::string name = uid + std::string(kItemEnd);
    // Recorded before the write is tried, so that an old item whose rewrite fails is not taken for
    // a stale one in finish.
    kept_.insert(name);
    std::string old;
    if (folder_.read(name, old) && without_stamp(old) == without_stamp(item)) return true;
    std::string why;
    if (!folder_.replace(name, item, why)) {
        complain(path_ + "/" + name + ": " + why);
        unwritten_ = true;
        return false;
    }
    return true;
}

bool Vdir::finish(bool complete) {
    if (!complete) {
        complain("note: nothing was removed from " + path_ + ", as not every " +
                 (unwritten_ ? "item could be written" : "file could be read"));
        return true;
    }
    std::vector<std::string> names;
    std::string why;
    if (!folder_.names(names, why)) {
        complain(path_ + ": " + why);
        return false;
    }
    bool ok = true;
    for (const std::string& name : names) {
        if (!ours(name) || kept_.count(name)) continue;
        if (!folder_.remove(name, why)) {
            complain(path_ + "/" + name + ": " + why);
            // One failed removal does not keep the others from being tried.
            ok = false;
        }
    }
    return ok;
}

}  // namespace vnt
