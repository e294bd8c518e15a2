// edit_probe WIDTH TEXT: edits TEXT in a field of WIDTH cells that starts at
// column 23 of row 5, as the installer's install directory field does, then
// writes on row 20: the return value, the text's length, the cursor index
// (the cursor's column less the field's first) and the text in brackets.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/stages.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    con::init();
    dos::set_break_handler(installer::on_break);
    const int width = std::atoi(argv[1]);
    // Exactly the room the editor may use: width characters and the zero byte
    // (more when the proposed text is longer), so a sanitizer build sees any
    // write past it.
    const size_t room = std::max(std::strlen(argv[2]), static_cast<size_t>(width > 0 ? width : 0)) + 1;
    std::vector<char> buf(room, '\0');
    std::strcpy(buf.data(), argv[2]);

    constexpr int kFieldColumn = 23, kFieldRow = 5;
    con::clear_window();
    con::place_cursor(kFieldColumn, kFieldRow);
    const int result = installer::edit_line(width, buf.data(), installer::kPathMode);
    const int index = con::cursor_column() - kFieldColumn;

    con::place_cursor(1, 20);
    con::print("result %d length %d index %d text [%s]", result, static_cast<int>(std::strlen(buf.data())),
               index, buf.data());
    dos::end_program(0);
}
