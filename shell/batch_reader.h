// Reads a batch file through a DOS text stream ("rt": carriage returns
// dropped, byte 26 ends the file). A line holds at most kMaxCommandLine
// characters, as DOS read it; the rest of a longer line is skipped, so the
// memory a line takes stays the same whatever the file holds.
#pragma once

#include <string>

#include "console/dos/dos.h"
#include "shell/host.h"

namespace shell {

class StreamLineReader : public LineReader {
public:
    explicit StreamLineReader(std::string dos_path);
    ~StreamLineReader() override;
    StreamLineReader(const StreamLineReader&) = delete;
    StreamLineReader& operator=(const StreamLineReader&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    std::optional<std::string> next_line() override;
    void rewind() override;

private:
    std::string path_;
    dos::Stream* stream_ = nullptr;
};

}  // namespace shell
