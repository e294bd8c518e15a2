/*
 * Works out which fault the opening bytes of a file have, and rewrites line ends as a stream so
 * that a file with only that fault can still be read. identifier_fault() goes from particular
 * cases to a catch-all; when the identifier's text is there, after_identifier() judges what
 * follows it through Bytes, which can read on beyond the head. A fault may carry a LineEndFix, and
 * ConvertedLineEnds applies such a fix to another byte source. It keeps its state between chunks,
 * so a run of CRs cut by a chunk's end converts like any other.
 */
#include "vnt/first_line.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "console/shell_word.h"
#include "eventfile/event_reader.h"
#include "eventfile/format.h"
#include "vnt/format_words.h"

namespace vnt {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The identifier line without its line end.
std::string_view id_text() { return eventfile::strip_line_end(eventfile::kIdentifier); }

// Takes an int so that the -1 of Bytes::peek() can be passed in, which is no blank.
bool is_blank(int c) { return c == ' ' || c == '\t'; }

// The bytes from a place in the head on, and past the head through `more`.
class Bytes {
public:
    Bytes(std::string_view head, const std::function<int()>& more, std::size_t pos)
        : head_(head), more_(more), pos_(pos) {}
    // Gives the next byte without consuming it, or -1 at the end. Calls repeat safely because the
    // one byte taken from more_() stays in next_ until skip().
    int peek() {
        // The cast keeps a byte such as 0xFF from turning into the -1 that means the end.
        if (pos_ < head_.size()) return static_cast<unsigned char>(head_[pos_]);
        if (!fetched_) {
            // A head shorter than kFirstLineHead is the whole file, so there is nothing to ask
            // more_() for.
            next_ = head_.size() < kFirstLineHead ? -1 : more_();
            fetched_ = true;
        }
        return next_;
    }
    void skip() {
        // Beyond the head, moving on means forgetting next_; the byte must have been peeked first,
        // or nothing is taken from more_().
        if (pos_ >= head_.size()) fetched_ = false;
        ++pos_;
    }
    // True while the byte that peek() gives lies within the head.
    bool in_head() const { return pos_ < head_.size(); }
    std::size_t pos() const { return pos_; }

private:
    std::string_view head_;
    // Held by reference: the caller's function must outlive this object.
    const std::function<int()>& more_;
    std::size_t pos_;
    int next_ = -1;
    bool fetched_ = false;
};

std::string refused_exactly() {
    return ": the checker refuses the file; the line must be exactly " + quoted_identifier();
}

std::string convert_hint(const char* sed_script, const std::string& path) {
    return std::string("convert it with: sed -i '") + sed_script + "' " + con::shell_path(path) +
           " (the findings below are for the converted file)";
}

// The first line begins with the identifier's text: what follows it.
IdentifierFault after_identifier(Bytes b, const std::string& path) {
    const std::string no_line_end = "the first line has no line end: it must end with CR LF";
    const std::string one_cr = "the first line must end with exactly one CR and LF";
    int c = b.peek();
    if (c == '\n')
        return {"line ends are LF, not CR LF: the checker refuses the file (\"incorrect identifier\"); " +
                    convert_hint("s/\\r*$/\\r/", path),
                LineEndFix::kLfToCrLf};
    if (c < 0) return {no_line_end};
    if (c == '\r') {
        while (b.peek() == '\r') b.skip();
        // A conversion is offered only if the byte after the CRs lies in the head, since the file
        // is then read again from its start.
        const bool decided_in_head = b.in_head();
        c = b.peek();
        if (c < 0) return {no_line_end};
        // One CR and LF would be no fault, so a LF here comes after two or more CRs.
        if (c == '\n' || !decided_in_head) return {one_cr};
        return {"line ends are CR alone, not CR LF: the checker refuses the file (\"incorrect "
                "identifier\"); " + convert_hint("s/\\r/\\r\\n/g", path),
                LineEndFix::kCrToCrLf};
    }
    if (is_blank(c)) {
        std::size_t blanks = 0;
        bool tabs = false;
        for (; is_blank(b.peek()); b.skip()) {
            tabs = tabs || b.peek() == '\t';
            ++blanks;
        }
        while (b.peek() == '\r') b.skip();
        // Only blanks, then CRs or none, up to the line's end; anything else falls through to the
        // text fault below.
        if (b.peek() == '\n' || b.peek() < 0) {
            const std::string what = tabs ? "white space" : blanks == 1 ? "a blank" : "blanks";
            return {"the first line has " + what + " after " + quoted_identifier() + refused_exactly()};
        }
    }
    return {"the first line has text after " + quoted_identifier() + refused_exactly()};
}

}  // namespace

IdentifierFault identifier_fault(std::string_view head, const std::function<int()>& more,
                                 const std::string& path) {
    // The order matters: the empty head goes first, and head[0] further down relies on it.
    if (head.empty())
        return {"the file is empty: an event data file begins with the line " + quoted_identifier()};
    if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return {"the file begins with a byte-order mark (bytes EF BB BF), so its first line is not " +
                quoted_identifier() + " and the checker refuses the file: save it without one"};
    if (head.substr(0, id_text().size()) == id_text())
        return after_identifier(Bytes(head, more, id_text().size()), path);
    const std::size_t text = head.find_first_not_of(" \t");
    // The npos test must come before substr(), which throws for a start past the end.
    if (text != 0 && text != std::string_view::npos && head.substr(text, id_text().size()) == id_text())
        return {"the first line has " + std::string(head[0] == ' ' && text == 1 ? "a blank" : "white space") +
                " before " + quoted_identifier() + refused_exactly()};

    const std::string_view bare = eventfile::strip_line_end(head.substr(0, head.find('\n')));
    const auto lower = [](char x) { return std::tolower(static_cast<unsigned char>(x)); };
    // The sizes are compared first because this form of std::equal reads as many characters of the
    // identifier as `bare` has.
    if (bare.size() == id_text().size() &&
        std::equal(bare.begin(), bare.end(), id_text().begin(),
                   [&](char x, char y) { return lower(x) == lower(y); }))
        return {"the first line must be exactly " + quoted_identifier() +
                ": the case of its letters counts, and the checker refuses the file"};
    return {"the first line is not " + quoted_identifier() +
            ": this is not an event data file, and the checker refuses it"};
}

std::size_t ConvertedLineEnds::read(char* buf, std::size_t size) {
    std::array<char, 16384> chunk;
    // A chunk may convert to nothing, for example when it holds only CRs that are kept back.
    // Returning 0 then would look like the end, so reading goes on until there are bytes or the
    // input ends.
    while (taken_ == out_.size() && !ended_) {
        out_.clear();
        taken_ = 0;
        const std::size_t n = in_.read(chunk.data(), chunk.size());
        if (n == 0) {
            finish();
            ended_ = true;
        } else {
            convert({chunk.data(), n});
        }
    }
    // What does not fit in `buf` stays in out_ for the next call, with taken_ marking the place.
    const std::size_t n = std::min(size, out_.size() - taken_);
    out_.copy(buf, n, taken_);
    taken_ += n;
    return n;
}

void ConvertedLineEnds::convert(std::string_view bytes) {
    for (const char c : bytes) {
        if (fix_ == LineEndFix::kCrToCrLf) {
            out_ += c;
            if (c == '\r') out_ += '\n';
            continue;
        }
        if (c == '\r') {
            ++crs_;  // held until it is known whether the line ends here
            in_line_ = true;
        } else if (c == '\n') {
            // The held CRs are dropped for a single one: "a", CR, CR, LF becomes "a", CR, LF.
            out_ += "\r\n";
            crs_ = 0;
            in_line_ = false;
        } else {
            // The CRs stood inside the line after all, so they are written back unchanged: "a",
            // CR, "b" stays as it is.
            out_.append(crs_, '\r');
            out_ += c;
            crs_ = 0;
            in_line_ = true;
        }
    }
}

void ConvertedLineEnds::finish() {
    // A last line without a line feed ends with one CR, as sed leaves it.
    if (fix_ == LineEndFix::kLfToCrLf && in_line_) out_ += '\r';
}

}  // namespace vnt
