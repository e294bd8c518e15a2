#include "checker/event_reader.h"

namespace checker {

bool identifier_ok(LineReader& in) {
    return in.read_line(event_file::kIdentifierRead) == "WATCHDUE data file\r\n";
}

void read_blocks(LineReader& in, OccurrenceSink& sink) {
    read_blocks_into(in, sink);
}

}  // namespace checker
