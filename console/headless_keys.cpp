// Headless waits for a key: the snapshot of the screen, then the keys of the
// next script step, or keys read from standard input when there is no script.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/key_script.h"
#include "console/session.h"
#include "console/signals.h"
#include "console/snapshot.h"
#include "console/typed_keys.h"

namespace con {

namespace {

// Reads standard input until it gives at least one key or ends. It is a
// pipe, a file, or a terminal in line mode (TERM dumb or unset), whose lines
// end with a line feed: Enter.
bool keys_from_stdin(Segment& seg) {
    static KeyDecoder decoder(KeyDecoder::Source::kLines);
    std::vector<int> keys;
    while (keys.empty()) {
        if (seg.stdin_eof) return false;
        if (decoder.pending()) {
            // The rest of a sequence comes at once or not at all.
            pollfd p{0, POLLIN, 0};
            if (poll(&p, 1, KeyDecoder::kEscTimeoutMs) == 0) {
                decoder.timeout(keys);
                continue;
            }
        }
        char buf[256];
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            if (break_flag()) return true;
            continue;
        }
        if (n <= 0) {
            seg.stdin_eof = 1;
            decoder.timeout(keys);
            break;
        }
        decoder.feed(std::string_view(buf, static_cast<size_t>(n)), keys);
    }
    push_typed_keys(seg, keys);
    return !keys.empty();
}

}  // namespace

void headless_wait(Session& s) {
    Segment& seg = *s.seg;
    if (seg.snap_path[0])
        append_snapshot(seg.snap_path, seg.screen, "wait", program_invocation_short_name);
    bool got = false;
    if (seg.script_path[0]) {
        std::string line;
        if (next_script_line(seg.script_path, &seg.script_pos, &line)) {
            push_typed_keys(seg, parse_key_line(line));
            got = true;
        }
    } else {
        got = keys_from_stdin(seg);
    }
    if (!got) {
        // Nothing can ever answer this wait.
        s.no_more_keys = true;
        set_break();
    }
}

}  // namespace con
