/*
 * Passes keys on in order: 3 calls for a break, others are queued.
 */
#include "console/typed_keys.h"

#include "console/signals.h"

namespace con {

void push_typed_keys(Segment& seg, const std::vector<int>& keys) {
    for (int k : keys) {
        if (k == 3)
            set_break();
        else
            seg.push_key(k);
    }
}

}  // namespace con
