// Finding the batch directory in the lines of C:\AUTOEXEC.BAT, and how a
// PATH line can be appended to the file's bytes. Pure: no files, no screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace installer {

constexpr size_t kBatchDirMax = 60;  // characters, the closing "\" included
constexpr int kLineSize = 300;       // a line is read in pieces of up to 299

// What the lines of the file have shown so far.
struct PathScan {
    bool path_seen = false;  // a line holds "PATH", in any case
    std::string batch_dir;   // from the last PATH line that names a directory
};

// Takes one line (or one piece of a long line) as read in text mode.
void scan_line(PathScan& scan, std::string_view line);

// The first directory of an upper-cased PATH line, ending in "\" and at most
// kBatchDirMax characters; empty when the line has no backslash. An entry
// without a drive letter (\DOS) is taken on drive C.
std::string cut_batch_dir(std::string_view upper_line);

// How the PATH line goes on the end of the file. A text-mode append drops a
// single trailing ^Z first, so a file whose ^Z has anything after it would
// put the new line where DOS never reads it: that file is left alone.
enum class Append { kAsIs, kNewLineFirst, kRefuse };

class TailCheck {
public:
    void feed(std::string_view bytes);  // the file's bytes, in order
    Append result() const;

private:
    bool mark_seen_ = false;   // a byte 26 has been met
    bool after_mark_ = false;  // and something follows it
    char last_ = '\n';         // the last byte before any mark ('\n' when none)
};

}  // namespace installer
