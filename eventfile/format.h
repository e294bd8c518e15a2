// The event data file's format and the checker's limits on it: one home for
// every constant that a reader, a writer or a check of the file needs.
//
// The file is the identifier line, then event blocks: a name line and up to
// nine occurrence entries (a note line, then month, day and year lines),
// each block ended by a line beginning with "-" unless it holds nine
// entries; an end marker line may close the file. Lines end with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eventfile {

// The identifier line, exactly; the file's first line.
constexpr std::string_view kIdentifier = "WATCHDUE data file\r\n";
// The end marker: a name line that holds it ends the reading.
constexpr std::string_view kEndMarker = "**END**";
// The line end that every line of the file takes.
constexpr std::string_view kLineEnd = "\r\n";
// A note or terminator line that begins with this ends the block.
constexpr char kBlockEnd = '-';

// Read sizes of the kinds of line: the most bytes one read takes, line end
// included. A longer line is read in pieces that put the rest out of step.
constexpr std::size_t kIdentifierRead = 59;
constexpr std::size_t kNameRead = 42;
constexpr std::size_t kNoteRead = 52;
constexpr std::size_t kNumberRead = 19;

// The most characters a name and a note hold: their read sizes less the
// line end.
constexpr std::size_t kNameMax = kNameRead - kLineEnd.size();
constexpr std::size_t kNoteMax = kNoteRead - kLineEnd.size();

constexpr int kEntriesPerBlock = 9;

// The checker's limits: the data files it reads, the due entries it keeps,
// and its look-ahead window.
constexpr int kMaxFiles = 5;
constexpr int kMaxDue = 200;
constexpr int16_t kWindowMax = 365;           // an option's largest window, in days
constexpr int16_t kWindowNoArguments = 30;    // no argument at all
constexpr int16_t kWindowFallback = 30;       // an option outside 0 to kWindowMax
constexpr int16_t kWindowFilesOnly = 999;     // files named, no option: the whole year

}  // namespace eventfile
