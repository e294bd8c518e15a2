// The one writer of event data files: lines ended by CR LF, event blocks of a
// name line and their entries, the end marker. Every text that goes into a
// name or a note line passes the same rules first, so that whatever is
// written reads back as written: a caller either refuses a text that breaks
// one (refusal) or has it made to fit (mended).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "eventfile/format.h"

namespace eventfile {

enum class Field { kName, kNote };

// The first rule a text (code page 437 bytes) breaks for its field, in the
// order they are tested.
enum class Unfit {
    kNone,
    kLineBreak,         // a carriage return or line feed would split the line
    kZeroByte,          // the reader's text ends at a zero byte
    kLeadingBlockEnd,   // a note would end its block; a name would look like a block's end
    kHoldsEndMarker,    // a name holding it ends the reading; a note would look like the end
    kTooLong,           // longer than kNameMax or kNoteMax
};

std::size_t field_max(Field field);
Unfit unfit(Field field, std::string_view text);

// The text made to fit by the same rules: line breaks and zero bytes as
// blanks, a blank before a leading "-", a blank inside every end marker,
// then cut to the field's size, trailing blanks dropped where it was cut.
// `*cut` is set when the text was cut.
std::string mended(Field field, std::string_view text, bool* cut = nullptr);

// A line of the file: the text and CR LF.
void append_line(std::string& out, std::string_view text);

// One occurrence entry: the note, month, day and year lines.
void append_entry(std::string& out, std::string_view note, int month, int day, int year);

// The line that ends a block of fewer than nine entries.
void append_block_end(std::string& out);

// A block of one entry.
void append_block(std::string& out, std::string_view name, std::string_view note, int month,
                  int day, int year);

// The end marker's line, where the reading stops.
std::string end_line();

// A whole file of no blocks yet: the identifier line.
inline std::string identifier_line() { return std::string(kIdentifier); }

}  // namespace eventfile
