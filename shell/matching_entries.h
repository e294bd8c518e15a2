// The entries that a DOS name or wildcard pattern names, as the directory
// search finds them: what COPY, DEL, REN and DIR act on.
#pragma once

#include <string>
#include <vector>

#include "console/dos/place.h"

namespace shell {

struct MatchingEntry {
    std::string name;       // as DOS shows it: "DUEWATCH.EXE"
    std::string host_name;  // the host's spelling, which names this one entry exactly
    dos::Place place;
};

// The plain files, in the order the search offers them (hidden and system
// files are not among them, nor devices), and with `directories` the
// directories too.
std::vector<MatchingEntry> matching_entries(const std::string& pattern, bool directories = false);

}  // namespace shell
