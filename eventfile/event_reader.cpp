/*
 * Tests the identifier line and runs the template block reader through the sink's virtual calls.
 */
#include "eventfile/event_reader.h"

namespace eventfile {

bool identifier_ok(LineReader& in) {
    return in.read_line(kIdentifierRead) == kIdentifier;
}

void read_blocks(LineReader& in, OccurrenceSink& sink) {
    read_blocks_into(in, sink);
}

}  // namespace eventfile
