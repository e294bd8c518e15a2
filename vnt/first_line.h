// The first line of a file that the checker refuses: what exactly is wrong
// with it, and, where only the kind of line end is wrong, the conversion
// after which the rest of the file can be checked.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "eventfile/byte_source.h"

namespace vnt {

// The conversion a file's line ends need, as the sed line of the message
// makes it.
enum class LineEndFix {
    kNone,
    kLfToCrLf,  // sed 's/\r*$/\r/': every line ends with one CR before its LF
    kCrToCrLf,  // sed 's/\r/\r\n/g': every CR gets a LF after it
};

struct IdentifierFault {
    std::string message;
    LineEndFix fix = LineEndFix::kNone;  // the rest is checked as after this conversion
};

// The bytes a fault is told from: enough for every fault whose file is
// checked further, so that they can be read again from the start.
constexpr std::size_t kFirstLineHead = 4096;

// The fault of a file whose first bytes (`head`, at most kFirstLineHead of
// them, fewer only when the file is shorter) do not begin with the
// identifier line. `more` reads the bytes after the head, one at a time (-1
// at the end), for the few faults that a longer run of blanks or CRs
// decides; no file is checked further after those.
IdentifierFault identifier_fault(std::string_view head, const std::function<int()>& more,
                                 const std::string& path);

// A byte source as after a conversion of its line ends.
class ConvertedLineEnds : public eventfile::ByteSource {
public:
    ConvertedLineEnds(eventfile::ByteSource& in, LineEndFix fix) : in_(in), fix_(fix) {}
    std::size_t read(char* buf, std::size_t size) override;

private:
    void convert(std::string_view bytes);
    void finish();

    eventfile::ByteSource& in_;
    LineEndFix fix_;
    std::string out_;       // converted bytes not yet handed on
    std::size_t taken_ = 0;  // of out_
    std::size_t crs_ = 0;   // CRs held back at the end of a line (kLfToCrLf)
    bool in_line_ = false;  // bytes since the last LF (kLfToCrLf)
    bool ended_ = false;
};

}  // namespace vnt
