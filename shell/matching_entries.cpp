/*
 * Runs the DOS directory search to its end and collects each hit that resolves to a place of a
 * wanted kind.
 */
#include "shell/matching_entries.h"

#include <optional>

#include "console/dos/dos.h"

namespace shell {

std::vector<MatchingEntry> matching_entries(const std::string& pattern, bool directories) {
    std::vector<MatchingEntry> out;
    const int search_attr = directories ? dos::attr::kDirectory : 0;
    dos::FindData fd;
    for (int rc = dos::find_first(pattern.c_str(), search_attr, &fd); rc == 0; rc = dos::find_next(&fd)) {
        // A hit without a place is skipped, as is a device.
        std::optional<dos::Place> p = dos::found_place(fd);
        if (p && (p->kind == dos::Kind::kFile || (directories && p->kind == dos::Kind::kDirectory)))
            out.push_back({fd.name, fd.host_name, std::move(*p)});
    }
    return out;
}

}  // namespace shell
