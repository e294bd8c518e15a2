// Text from outside (a path, an argument, a name in the machine's
// description) as it may stand in a message on standard error: nothing in
// it can drive the terminal that shows the message or change how the line
// reads.
#pragma once

#include <string>
#include <string_view>

namespace con {

// `text` with every control character shown escaped: C0 controls, DEL and
// bytes that are no UTF-8 as \xHH, C1 controls and the invisible
// formatting characters (bidirectional overrides and isolates, zero-width
// marks, the line and paragraph separators) as \uHHHH. Everything else, a
// backslash included, stands as it is, so DOS paths read as they are.
std::string escaped_text(std::string_view text);

}  // namespace con
