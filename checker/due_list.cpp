/*
 * Formats due entries and shows them by count, straight through or in the pager; neither path
 * returns.
 */
#include "checker/due_list.h"

#include "checker/endings.h"
#include "checker/pager.h"
#include "console/console.h"

namespace checker {
namespace {

// The pager draws six entries per page, so a shorter table must not reach it.
constexpr int kStraightListMax = 5;

[[noreturn]] void straight_list(const eventfile::DueTable& table, int16_t today) {
    for (int i = 0; i < table.count(); ++i) write_entry(table[i], today);
    continue_prompt();
    con::delete_line();
    closing_notices();
}

}  // namespace

void write_entry(const eventfile::DueEntry& e, int16_t today) {
    const int remaining = static_cast<int16_t>(e.adjusted - today);
    // TODAY is two characters wider than %3d, so its format has one space less on each side and
    // the dates stay aligned.
    if (remaining != 0)
        con::print("  %-40s          %3d        %2d/%2d", e.name, remaining, e.month, e.day);
    else
        con::print("  %-40s         TODAY       %2d/%2d", e.name, e.month, e.day);
    // Year 0 recurs, so only month and day are printed.
    if (e.year != 0) con::print("/%4d", e.year);
    con::print("\r\n");
    con::print("   * %-60s", e.note);
    con::print("\r\n\n");
}

void show_due_list(const eventfile::DueTable& table, int16_t today) {
    if (table.count() <= kStraightListMax) straight_list(table, today);
    run_pager(table, today);
}

}  // namespace checker
