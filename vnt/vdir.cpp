#include "vnt/vdir.h"

#include <vector>

#include "vnt/cli.h"
#include "vnt/vevent_writer.h"

namespace vnt {
namespace {

constexpr std::string_view kSuffix = "@vnt.ics";
constexpr std::size_t kHexDigits = 16;

}  // namespace

bool Vdir::ours(const std::string& name) {
    if (name.size() != kHexDigits + kSuffix.size() || name.compare(kHexDigits, kSuffix.size(), kSuffix) != 0)
        return false;
    for (std::size_t i = 0; i < kHexDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool Vdir::open(const std::string& path) {
    path_ = path;
    std::string why;
    if (folder_.open(path, why)) return true;
    complain(path + ": " + why);
    return false;
}

bool Vdir::put(const std::string& uid, const std::string& item) {
    const std::string name = uid + ".ics";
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
            ok = false;
        }
    }
    return ok;
}

}  // namespace vnt
