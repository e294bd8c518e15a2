// Rendering: bytes sent to a real terminal (a pseudo-terminal) by the
// checker's pager and by the interpreter's prompt, against a full redraw of
// the same screen, which the programs send after SIGWINCH.
#include <signal.h>

#include "bench/pty_process.h"
#include "bench/rows.h"

namespace bench {
namespace {

constexpr int kMaxRuns = 3;  // byte counts hardly vary; a few runs show it
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kEsc = "\x1b";

struct PagerBytes {
    std::size_t first = 0, redraw = 0, page = 0;
};

// The checker on the example data with a year's window, so the pager has
// several pages; the date is pinned so the pages are the same every time.
PagerBytes pager_bytes(const Context& cx) {
    ChildSpec spec;
    spec.argv = {cx.duewatch, "DUEWATCH.VNT", "CALENDAR.VNT", "/365"};
    spec.env = {{"DOSCON_DATE", "2026-06-15"}};
    spec.cwd = cx.diskette;
    PtyProcess p(spec);
    PagerBytes b;
    b.first = p.settle();  // title, then the first page at the first wait
    p.signal(SIGWINCH);
    b.redraw = p.settle();
    p.send(kPgDn);
    b.page = p.settle();
    p.send(kEsc);
    p.wait_exit();
    return b;
}

// One typed character at the interpreter's prompt: one cell and the cursor.
std::size_t typed_cell_bytes(const Context& cx) {
    ChildSpec spec;
    spec.argv = {cx.doscmd};
    spec.cwd = cx.work;
    PtyProcess p(spec);
    p.settle();
    p.send("x");
    const std::size_t bytes = p.settle();
    p.send("\rEXIT\r");
    p.wait_exit();
    return bytes;
}

Row bytes_row(const std::string& what, std::size_t ours, std::size_t full) {
    Row r;
    r.what = what;
    r.ours = std::to_string(ours) + " bytes";
    r.reference = std::to_string(full) + " bytes, full redraw";
    r.ratio = ratio_text(static_cast<double>(ours) / static_cast<double>(full));
    return r;
}

}  // namespace

std::vector<Row> render_rows(const Context& cx) {
    std::vector<std::size_t> first, redraw, page, cell;
    for (int i = 0; i < std::min(cx.runs, kMaxRuns); ++i) {
        const PagerBytes b = pager_bytes(cx);
        first.push_back(b.first);
        redraw.push_back(b.redraw);
        page.push_back(b.page);
        cell.push_back(typed_cell_bytes(cx));
    }
    const std::size_t full = median(redraw);

    Row title = bytes_row("render, first screen (title and first page)", median(first), full);
    Row change = bytes_row("render, pager page change (PgDn)", median(page), full);
    change.target = "<= 0.5";
    change.met = median(page) > 0 && 2 * median(page) <= full ? Met::kYes : Met::kNo;
    Row one = bytes_row("render, one changed cell (a typed key)", median(cell), full);
    one.target = "<= 32 bytes";
    one.met = median(cell) > 0 && median(cell) <= 32 ? Met::kYes : Met::kNo;
    if (full == 0) change.note = "no redraw came after SIGWINCH";
    return {title, change, one};
}

}  // namespace bench
