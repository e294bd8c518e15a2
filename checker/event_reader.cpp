/*
 * Compares the identifier line exactly and forwards block reading, both consuming the same reader.
 */
#include "checker/event_reader.h"

namespace checker {

bool identifier_ok(LineReader& in) {
    return in.read_line(event_file::kIdentifierRead) == event_file::kIdentifier;
}

void read_blocks(LineReader& in, OccurrenceSink& sink) {
    read_blocks_into(in, sink);
}

}  // namespace checker
