/*
 * Ends the prompt's line whether or not a key came.
 */
#include "shell/pause.h"

#include "shell/messages.h"

namespace shell {

bool pause_for_key(Host& host) {
    host.write(msg::kPressAKey);
    const bool key = host.read_key().has_value();
    host.write("\n");
    return key;
}

}  // namespace shell
