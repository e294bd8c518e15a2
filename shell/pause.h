// PAUSE's wait, which DIR /P makes after each page too.
#pragma once

#include "shell/host.h"

namespace shell {

// Says "Press any key to continue . . .", waits for a key and ends the line;
// false when a break ended the wait (the break stays pending).
bool pause_for_key(Host& host);

}  // namespace shell
