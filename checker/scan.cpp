/*
 * Runs every file of the scan list through one path: test the identifier line, then store in the
 * due table the occurrences that the calendar finds due within the window. A DOS stream and a host
 * descriptor are both wrapped as byte sources, and their wrappers leave closing to the function
 * that did the wrapping. A refused file gets a line kept for after the hand-back and a message on
 * standard output, and the loop goes on to the next file.
 */
#include "checker/scan.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "eventfile/fd_source.h"
#include "checker/host_file.h"
#include "eventfile/byte_source.h"
#include "eventfile/event_reader.h"
#include "eventfile/line_reader.h"
#include "console/console.h"
#include "console/dos/dos.h"

namespace checker {
namespace {

// Borrows the stream: it must stay open as long as this source is read, and scan_dos_file() closes
// it after the scan.
class StreamSource : public eventfile::ByteSource {
public:
    explicit StreamSource(dos::Stream* s) : stream_(s) {}
    std::size_t read(char* buf, std::size_t size) override {
        return dos::read_block(buf, size, stream_);
    }

private:
    dos::Stream* stream_;
};

// Keeps each occurrence that is due within the window.
class DueFilter {
public:
    DueFilter(int16_t window, const eventfile::Calendar& cal, eventfile::DueTable& table)
        : window_(window), cal_(cal), table_(table) {}
    bool full() const { return table_.full(); }
    [[gnu::always_inline]] void take(const eventfile::Occurrence& e) {
        // What counts is whether due() gives a result, not its value, so a result of 0 is stored
        // too.
        if (const auto adjusted = cal_.due(window_, e.month, e.day, e.year))
            table_.store(e.name(), e.note(), e.month, e.day, e.year, *adjusted);
    }

private:
    int16_t window_;
    const eventfile::Calendar& cal_;
    eventfile::DueTable& table_;
};

// The screen's message for a refused file is cleared at once; on a terminal
// this line stays below the prompt once the terminal is handed back.
void report_refused(const char* name, const char* why) {
    const std::string line = std::string("duewatch: ") + name + ": " + why;
    con::after_handback(line.c_str());
}

void report_not_opened(const char* name, const char* why) {
    report_refused(name, why);
    con::stdout_print("\r\n\nError opening file %s\r\n", name);
}

// One file's bytes through the scan; a wrong identifier line is reported.
void scan_opened(const char* name, eventfile::ByteSource& source, int16_t window,
                 const eventfile::Calendar& cal, eventfile::DueTable& table) {
    if (scan_source(source, window, cal, table)) return;
    // The line end is stripped from the constant so that the quoted identifier does not break the
    // message in two.
    const std::string why = "not an event data file (its first line must be \"" +
                            std::string(eventfile::strip_line_end(eventfile::kIdentifier)) +
                            "\" with CR LF line ends; \"vnt check " + name + "\" tells more)";
    report_refused(name, why.c_str());
    con::stdout_print("\r\n\nError reading data file (incorrect identifier)\r\n\n");
}

void scan_dos_file(const char* name, int16_t window, const eventfile::Calendar& cal,
                   eventfile::DueTable& table) {
    // Cleared first, so that an open that fails without setting errno reports "cannot be opened"
    // and not the reason of some earlier failure.
    errno = 0;
    dos::Stream* s = dos::open(name, "rb");
    if (!s) {
        report_not_opened(name, errno != 0 ? std::strerror(errno) : "cannot be opened");
        return;
    }
    StreamSource source(s);
    scan_opened(name, source, window, cal, table);
    dos::close(s);
}

// A host file, opened when the command line was read.
void scan_host_file(const ScanList::Slot& slot, int16_t window, const eventfile::Calendar& cal,
                    eventfile::DueTable& table) {
    const char* name = slot.name.data();
    // A negative descriptor marks a file that was refused when the command line was read; the
    // slot's error is then kNotPlain or an errno value.
    if (slot.fd < 0) {
        report_not_opened(name, slot.error == HostFile::kNotPlain ? "not a plain file"
                                                                  : std::strerror(slot.error));
        return;
    }
    // The descriptor is closed below while its number stays in the slot, so a list with host files
    // can be scanned only once.
    eventfile::FdSource source(slot.fd);
    scan_opened(name, source, window, cal, table);
    ::close(slot.fd);
}

}  // namespace

bool scan_source(eventfile::ByteSource& source, int16_t window, const eventfile::Calendar& cal, eventfile::DueTable& table) {
    eventfile::LineReader in(source);
    // The block reader must go on with this same LineReader, which already stands past what the
    // identifier test has read.
    if (!eventfile::identifier_ok(in)) return false;
    DueFilter filter(window, cal, table);
    eventfile::read_blocks_into(in, filter);
    return true;
}

void scan_files(const ScanList& list, int16_t window, const eventfile::Calendar& cal, eventfile::DueTable& table) {
    con::place_cursor(1, 2);
    con::stdout_print("Scanning data file for all events within %d days of today ...\r\n\n", window);
    for (int i = 0; i < list.count; ++i) {
        const ScanList::Slot& slot = list.slots[static_cast<std::size_t>(i)];
        if (slot.host)
            scan_host_file(slot, window, cal, table);
        else
            scan_dos_file(slot.name.data(), window, cal, table);
    }
}

}  // namespace checker
