// The keyboard: key available, reading key bytes, waits for a key, the
// millisecond wait and the break hook.
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "console/session.h"
#include "console/signals.h"
#include "console/snapshot.h"
#include "console/terminal.h"

namespace con {

namespace {

bool key_pending(const Segment& seg) { return seg.has_key() || seg.pending_scan >= 0; }

// One wait for a key: until a key or a break arrives. On a terminal too, a
// test that asked for snapshots (DOSCON_SNAP) learns that the program now
// waits, with the screen the terminal has just been sent.
void wait_once(Session& s) {
    if (s.terminal) {
        terminal_flush(*s.seg);
        if (s.seg->snap_path[0])
            append_snapshot(s.seg->snap_path, s.seg->screen, "wait", program_invocation_short_name);
        if (!terminal_pump(*s.seg, Clock::time_point::max(), true)) s.no_more_keys = true;
    } else {
        headless_wait(s);
    }
}

// Waits until a key is pending; breaks are handled on the way.
void wait_until_key(Session& s) {
    while (!key_pending(*s.seg)) {
        wait_once(s);
        check_break();
        // The handler resumed, but no key can ever come: end rather than hang.
        if (s.no_more_keys && !key_pending(*s.seg)) end_program(0);
    }
}

}  // namespace

bool break_pending() { return break_flag(); }

bool no_more_keys() { return session().no_more_keys; }

bool poll_break() {
    Session& s = session();
    if (s.terminal) {
        // Work that polls runs long: what it wrote shows meanwhile.
        terminal_flush_due(*s.seg);
        if (!break_flag()) terminal_pump(*s.seg, Clock::now(), false);
    }
    return break_flag();
}

bool take_break() {
    Session& s = session();
    const bool child = s.child_broke;
    s.child_broke = false;
    if (!poll_break() && !child) return false;
    clear_break();
    return true;
}

void check_break() {
    Session& s = session();
    if (!break_flag()) return;
    clear_break();
    if (!s.break_handler || s.break_handler() == 0) {
        // A break the user made, not the end of the keys a run was given.
        if (!s.no_more_keys) set_ended_by_break();
        end_program(0);
    }
}

bool key_available() {
    Session& s = session();
    if (s.terminal) {
        terminal_flush(*s.seg);
        terminal_pump(*s.seg, Clock::now(), false);
    }
    check_break();
    return key_pending(*s.seg);
}

int read_key_byte() {
    Session& s = session();
    check_break();
    wait_until_key(s);
    Segment& seg = *s.seg;
    if (seg.pending_scan >= 0) {
        int scan = seg.pending_scan;
        seg.pending_scan = -1;
        return scan;
    }
    int code = seg.pop_key();
    if (code >= 256) {
        seg.pending_scan = code - 256;
        return 0;
    }
    return code;
}

void wait_for_key() {
    Session& s = session();
    check_break();
    wait_until_key(s);
}

int read_key_unless_break() {
    Session& s = session();
    Segment& seg = *s.seg;
    for (;;) {
        if (break_flag()) return -1;
        if (key_pending(seg)) break;
        if (s.no_more_keys) {
            set_break();
            return -1;
        }
        wait_once(s);
    }
    if (seg.pending_scan >= 0) {
        const int scan = seg.pending_scan;
        seg.pending_scan = -1;
        return 256 + scan;
    }
    return seg.pop_key();
}

namespace {

// The share of every wait that is waited, in percent: DOSCON_WAIT_PERCENT
// (0 to 100) shortens the programs' pauses for tests; by default all of it.
unsigned wait_percent() {
    static const unsigned percent = [] {
        const char* v = std::getenv("DOSCON_WAIT_PERCENT");
        if (v == nullptr || *v == '\0') return 100u;
        char* end = nullptr;
        const unsigned long p = std::strtoul(v, &end, 10);
        return *end == '\0' && p <= 100 ? static_cast<unsigned>(p) : 100u;
    }();
    return percent;
}

}  // namespace

void wait_ms(unsigned ms) {
    using namespace std::chrono;
    Session& s = session();
    auto deadline = Clock::now() + milliseconds(uint64_t{ms} * wait_percent() / 100);
    if (s.terminal) terminal_flush(*s.seg);
    for (;;) {
        if (s.terminal) {
            terminal_pump(*s.seg, deadline, false);
        } else {
            auto left = ceil<milliseconds>(deadline - Clock::now()).count();
            if (left > 0) {
                pollfd p{wake_fd(), POLLIN, 0};
                if (poll(&p, p.fd >= 0 ? 1 : 0, static_cast<int>(left)) > 0) drain_wake();
            }
        }
        check_break();
        if (Clock::now() >= deadline) return;
    }
}

void set_break_handler(BreakHandler handler) { session().break_handler = handler; }

}  // namespace con
