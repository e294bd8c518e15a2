// A folder of calendar items in the vdir layout that vdirsyncer
// synchronises and khal reads: one UID.ics a calendar of one event. Items
// are written whole (each put in place when complete), an item whose event
// is unchanged is not written again, and at the end the items of this
// export that it no longer holds are removed.
#pragma once

#include <set>
#include <string>

#include "vnt/files.h"

namespace vnt {

class Vdir {
public:
    // The folder (made when missing); false after the complaint.
    bool open(const std::string& path);

    // The item of `uid`: `item` in place of the file UID.ics unless that
    // holds the same apart from its DTSTAMP. False after the complaint.
    bool put(const std::string& uid, const std::string& item);

    // Removes the items that this export wrote before and did not write now
    // (names of its own UIDs only: other items of the folder stay); nothing,
    // with a note, when `complete` is false (an input could not be read, or
    // an item not written).
    bool finish(bool complete);

    // Whether a name is that of an item vnt export writes.
    static bool ours(const std::string& name);

private:
    std::string path_;
    Folder folder_;
    std::set<std::string> kept_;
    bool unwritten_ = false;  // an item could not be written
};

}  // namespace vnt
