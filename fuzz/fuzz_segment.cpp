// The shared screen segment as another program of the tree may leave it, or
// as a file passed in DOSCON_SCREEN may hold it: any bytes after a valid
// header (magic number, version, size) either are refused with a reason, or
// are a segment that a program can draw from, take keys from, write into and
// render without a step outside it, and that stays valid throughout. Bytes
// past the segment's size are console output written into it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/render.h"
#include "console/screen_cells.h"
#include "console/segment.h"
#include "console/snapshot.h"
#include "console/text_window.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using con::Segment;
    alignas(Segment) static unsigned char storage[sizeof(Segment)];
    std::memset(storage, 0, sizeof storage);
    std::memcpy(storage, data, std::min(size, sizeof storage));
    auto& seg = *reinterpret_cast<Segment*>(storage);
    seg.magic = Segment::kMagic;
    seg.version = Segment::kVersion;
    seg.size = sizeof(Segment);

    if (const char* fault = con::segment_fault(seg)) {
        require(*fault != '\0');
        return 0;
    }
    // Drawing: the window takes its attribute from the cell under the
    // cursor, console and standard output write at the cursor.
    con::TextWindow window(seg.screen);
    const uint8_t* output = size > sizeof storage ? data + sizeof storage : nullptr;
    const size_t output_size = output != nullptr ? size - sizeof storage : 0;
    for (size_t i = 0; i < output_size; ++i) {
        if (i % 2 == 0)
            window.put(output[i]);
        else
            con::stdout_put(seg.screen, output[i]);
        if (output[i] == 0xFF) window.delete_line();
    }
    // The terminal: an update from what it shows, and a full redraw.
    std::string out;
    con::TermView view{seg.shown, seg.shown_row, seg.shown_col, seg.term_rows, seg.term_cols, seg.utf8 != 0};
    con::render_changes(seg.screen, view, seg.shown_valid == 0, out);
    con::render_changes(seg.screen, view, true, out);
    // The headless record and the final screen.
    out = con::snapshot_record(seg.screen, "wait", "FUZZ.EXE") + con::screen_text(seg.screen);
    // Every pending key is a key code; the queue takes keys again.
    while (seg.has_key()) {
        const int code = seg.pop_key();
        require(code >= 0 && code < 512);
    }
    require(seg.push_key(13) && seg.pop_key() == 13);
    for (const char* path : {seg.tty_path, seg.script_path, seg.snap_path})
        require(std::strlen(path) < static_cast<size_t>(Segment::kPathMax));
    require(con::segment_fault(seg) == nullptr);
    return 0;
}
