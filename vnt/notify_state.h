// What vnt notify has sent: for each day, the occurrences notified on it,
// so that each is notified at most once a day. The file, in the user's
// state directory, is text:
//
//   vnt notify state 1
//   2026-12-22 9f1c04d2a7b3e6f0
//
// the first line as it stands, then one line for each occurrence notified:
// the day it was notified on and its key (occurrence_key), 16 hex digits.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "vnt/dates.h"

namespace vnt {

// The key of an occurrence: a hash of the data file (its full path), the
// date it falls due on, its name and its note, as 16 hex digits.
std::string occurrence_key(const std::string& file, Date due, std::string_view name,
                           std::string_view note);

class NotifyState {
public:
    // Reads the text of a state file. Nothing, with the line at fault in
    // `line`, when it is not one (damaged, cut short, or another file).
    static std::optional<NotifyState> parse(std::string_view text, int& line);

    bool notified(Date day, const std::string& key) const;
    void add(Date day, const std::string& key);
    // Forgets the days before `today`.
    void prune(Date today);
    std::string text() const;

    // The file's name in our folder of the state home (kOwnFolder):
    // <state home>/duewatch/notified.
    static constexpr const char* kFileName = "notified";
    // Larger than this the file is not read: no day holds so many.
    static constexpr std::size_t kMaxBytes = 1 << 20;

private:
    std::set<std::pair<std::string, std::string>> sent_;  // (YYYY-MM-DD, key)
};

}  // namespace vnt
