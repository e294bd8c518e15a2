/*
 * Changes the record in memory only; refresh_settings does the file work.
 */
#include "installer/settings_record.h"

namespace installer {

void set_settings_flags(SettingsRecord& record) {
    for (size_t offset : {100u, 101u, 103u, 107u}) record[offset] = 1;
}

}  // namespace installer
