/*
 * Sorts a command line by trying an internal command first, then a drive change, and taking what
 * is left as a program. The first test looks at the leading letters, the other two at the text up
 * to the first blank, so "cd\MOXIL" splits after "cd" while a program keeps its whole path.
 */
#include "shell/command_word.h"

#include "console/dos/drive_letter.h"
#include "shell/text.h"

namespace shell {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that end an internal command's word without a blank.
bool ends_internal_word(char c) {
    // A colon is not among these, so "c:" goes on to the drive test.
    return is_blank(c) || c == '\\' || c == '/' || c == '.' || c == ';' || c == ',' ||
           c == '=' || c == '+';
}

}  // namespace

CommandWord parse_command_word(std::string_view line) {
    CommandWord w;
    line = trim_leading_blanks(line);
    if (trim_blanks(line).empty()) return w;

    size_t letters = 0;
    while (letters < line.size() && is_letter(line[letters])) ++letters;
    // In "copy2" the letters stop at a digit, which ends no internal word, so the whole word is
    // left for the later tests.
    if (letters > 0 && (letters == line.size() || ends_internal_word(line[letters]))) {
        std::string word = upper(line.substr(0, letters));
        if (const std::optional<Internal> id = internal_named(word)) {
            w.kind = CommandWord::Kind::kInternal;
            w.internal = *id;
            w.name = word;
            // The tail keeps its separator: "cd.." gives "..".
            w.tail = std::string(line.substr(letters));
            return w;
        }
    }

    size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    std::string_view first = line.substr(0, end);
    // The length test keeps "C:\X" a program name.
    if (const std::optional<int> drive = first.size() == 2 ? dos::drive_of_word(first) : std::nullopt) {
        w.kind = CommandWord::Kind::kDriveChange;
        w.drive_letter = static_cast<char>('A' + *drive);
        w.tail = std::string(line.substr(end));
        return w;
    }
    w.kind = CommandWord::Kind::kProgram;
    w.name = std::string(first);
    w.tail = std::string(line.substr(end));
    return w;
}

}  // namespace shell
