/*
 * Drains waiting keys and reads single ones.
 */
#include "checker/keys.h"

#include "console/console.h"

namespace checker {

void discard_pending_keys() {
    while (con::key_available()) con::read_key_byte();
}

int read_extended_key() {
    const int first = con::read_key_byte();
    // A zero byte followed by 73 gives 329.
    return first != 0 ? first : 256 + con::read_key_byte();
}

}  // namespace checker
