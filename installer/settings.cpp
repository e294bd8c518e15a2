// The settings file refresh: the record of the installed PINFOSET.DAT is kept,
// the file is saved as PINFOSET.BAK (unless a backup is already there), and
// the record is written back with its flag bytes set. The new file is written
// completely before it takes the old one's place, so the install directory
// always holds a whole settings file.
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "installer/dest_file.h"
#include "installer/settings_record.h"
#include "installer/stages.h"

namespace installer {
namespace {

// Reads the record; a file shorter than the record leaves zeros behind it.
// False when the file could not be read.
bool read_record(dos::Stream* s, SettingsRecord& record) {
    record.fill(0);
    dos::read_block(record.data(), record.size(), s);
    const bool ok = !dos::has_error(s);
    return dos::close(s) == 0 && ok;
}

// The record written completely into a new file that is not yet in place of
// `name`; nullptr when it could not be.
dos::Stream* write_record(const std::string& name, const SettingsRecord& record) {
    dos::Stream* out = dos::open_replacement(name.c_str(), "wb");
    if (out == nullptr) return nullptr;
    if (dos::write_block(record.data(), record.size(), out) != record.size() || dos::has_error(out)) {
        dos::discard_replacement(out);
        return nullptr;
    }
    return out;
}

bool read_only(const std::string& name) {
    dos::FindData found;
    const int any_file = dos::attr::kReadOnly | dos::attr::kHidden | dos::attr::kSystem;
    return dos::find_first(name.c_str(), any_file, &found) == 0 && (found.attrib & dos::attr::kReadOnly) != 0;
}

void report_unchanged(const std::string& name) {
    con::print("   Error updating %s - settings file not changed\r\n", name.c_str());
}

}  // namespace

void refresh_settings(const State& state) {
    const std::string name = dest_file(state.dest_path, "pinfoset.dat");
    const std::string backup = dest_file(state.dest_path, "pinfoset.bak");

    dos::Stream* in = dos::open(name.c_str(), "rb");
    if (in == nullptr) return;
    SettingsRecord record;
    if (!read_record(in, record)) {
        report_unchanged(name);
        return;
    }
    set_settings_flags(record);

    if (read_only(name)) {
        // DOS renames a read-only file, and the name is then free for a new
        // one; the backup goes back when the new file cannot be made whole.
        if (dos::rename(name.c_str(), backup.c_str()) != 0) {
            report_unchanged(name);
            return;
        }
        dos::Stream* out = write_record(name, record);
        if (out == nullptr || dos::commit_replacement(out) != 0) {
            dos::rename(backup.c_str(), name.c_str());
            report_unchanged(name);
        }
        return;
    }

    dos::Stream* out = write_record(name, record);
    if (out == nullptr) {
        report_unchanged(name);
        return;
    }
    // Fails when a backup from an earlier installation is there; that one stays.
    const bool backed_up = dos::rename(name.c_str(), backup.c_str()) == 0;
    if (dos::commit_replacement(out) != 0) {
        if (backed_up) dos::rename(backup.c_str(), name.c_str());
        report_unchanged(name);
    }
}

}  // namespace installer
