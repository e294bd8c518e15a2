// The files that the benchmarks read: the same generated events in the
// checker's data file format and in the formats of two other reminder
// programs, and a large file for copying.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

enum class EventFormat { kWatchdue, kBsdCalendar, kRemind };

// Writes `count` events, each on a date 41 to 360 days after `today`, so
// that none falls within a 30-day window; where the format holds a year it
// is a past one, so no event is ever due. Returns the file's size in bytes.
std::uint64_t write_events(const std::string& path, EventFormat format, int count,
                           std::chrono::year_month_day today);

// Writes `count` events that recur every year, each on one of the 365 days
// from `today` on, so that every one falls due within a year: in the
// checker's format with year 0, as calendar's MM/DD lines, as remind's
// REM lines without a year. Returns the file's size in bytes.
std::uint64_t write_yearly_events(const std::string& path, EventFormat format, int count,
                                  std::chrono::year_month_day today);

// A file of `bytes` pseudo-random bytes, written through to the disk.
void write_filler(const std::string& path, std::uint64_t bytes);

// Today's local date.
std::chrono::year_month_day local_today();

}  // namespace bench
