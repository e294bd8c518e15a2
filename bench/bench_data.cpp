/*
 * Generates the data that the benchmarks read. Both event writers go through one template, which
 * asks a callback for the date and year of event i, has the event printed in the chosen format and
 * adds up the bytes as it writes, so the size it returns needs no look at the file. Dates depend
 * only on i and the caller's `today`, so the same arguments give the same events. The filler skips
 * stdio and writes a pseudo-random sequence in large blocks. A file that cannot be opened ends in
 * a std::runtime_error.
 */
#include "bench/bench_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "eventfile/format.h"

namespace bench {
namespace {

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One event in the given format; `n` makes its name unique. Year 0: every
// year.
int format_event(char* buf, std::size_t size, EventFormat format, int n, unsigned month,
                 unsigned day, int year) {
    switch (format) {
    case EventFormat::kWatchdue:
        return std::snprintf(buf, size, "Review %07d\r\nRoom 4\r\n%u\r\n%u\r\n%d\r\n-\r\n", n,
                             month, day, year);
    case EventFormat::kBsdCalendar:
        // These lines have no field for a year, so `year` is dropped here.
        return std::snprintf(buf, size, "%02u/%02u\tReview %07d Room 4\n", month, day, n);
    case EventFormat::kRemind:
        // A REM line without a year recurs every year, so year 0 has to leave the field out;
        // printed as a number it would name a year.
        if (year == 0)
            return std::snprintf(buf, size, "REM %u %s MSG Review %07d Room 4\n", day,
                                 kMonthNames[month - 1], n);
        return std::snprintf(buf, size, "REM %u %s %d MSG Review %07d Room 4\n", day,
                             kMonthNames[month - 1], year, n);
    }
    return 0;
}

// Writes the identifier line for the checker's format, then `count` events
// dated by `date_of(i)`; the file's size.
template <class DateOf>
std::uint64_t write_file_of(const std::string& path, EventFormat format, int count, DateOf date_of) {
    using namespace std::chrono;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::uint64_t size = 0;
    if (format == EventFormat::kWatchdue) {
        std::fwrite(eventfile::kIdentifier.data(), 1, eventfile::kIdentifier.size(), f);
        size += eventfile::kIdentifier.size();
    }
    char buf[128];
    for (int i = 0; i < count; ++i) {
        const auto [date, year_written] = date_of(i);
        // snprintf returns the length without the closing zero, which is exactly what gets
        // written. This holds as long as an event fits in `buf`; the formats above stay well under
        // its 128 bytes.
        const int n = format_event(buf, sizeof buf, format, i, static_cast<unsigned>(date.month()),
                                   static_cast<unsigned>(date.day()), year_written);
        std::fwrite(buf, 1, static_cast<std::size_t>(n), f);
        size += static_cast<std::uint64_t>(n);
    }
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
    return size;
}

}  // namespace

std::uint64_t write_events(const std::string& path, EventFormat format, int count,
                           std::chrono::year_month_day today) {
    using namespace std::chrono;
    // The offsets run from 41 to 360 days: events 0 and 320 both fall 41 days after today, event
    // 319 falls 41 + 319 = 360 days after it.
    const sys_days start = sys_days(today) + days(41);
    return write_file_of(path, format, count, [&](int i) {
        return std::pair{year_month_day(start + days(i % 320)), 1990 + i % 20};  // a past year
    });
}

std::uint64_t write_yearly_events(const std::string& path, EventFormat format, int count,
                                  std::chrono::year_month_day today) {
    using namespace std::chrono;
    return write_file_of(path, format, count, [&](int i) {
        year_month_day d(sys_days(today) + days(i % 365));
        // The event has to exist in every year, so one that lands on 29 February moves to 1 March.
        if (d.month() == February && d.day() == day(29)) d = year_month_day{d.year(), March, day(1)};
        return std::pair{d, 0};
    });
}

void write_filler(const std::string& path, std::uint64_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
    // The shifts and XORs below turn 0 into 0 again, so the start value must not be 0.
    std::uint64_t x = 0x9E3779B97F4A7C15u;
    for (std::uint64_t done = 0; done < bytes;) {
        for (auto& w : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            w = x;
        }
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(bytes - done, block.size() * sizeof block[0]));
        const ssize_t n = ::write(fd, block.data(), want);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        // After a short write only the bytes taken are counted, and the next round fills the block
        // anew: the length has to be right, while the content has no meaning.
        done += static_cast<std::uint64_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

std::chrono::year_month_day local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return std::chrono::year_month_day(std::chrono::year(tm.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(tm.tm_mday)));
}

}  // namespace bench
