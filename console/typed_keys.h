// Keys typed at the keyboard (terminal, standard input or a key script) into
// the shared key queue.
#pragma once

#include <vector>

#include "console/segment.h"

namespace con {

// Byte 3 (Ctrl-C) is a break, not a key; a full queue drops the key, as the
// PC's did.
void push_typed_keys(Segment& seg, const std::vector<int>& keys);

}  // namespace con
