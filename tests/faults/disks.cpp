/*
 * Gives one set of drives in two forms, as options for a run through doscmd and as an encoded
 * machine for a program started without it, and reads a directory tree into a map that a test can
 * compare. Both forms carry the same 100000000, so a change to one belongs in the other.
 */
#include "disks.h"

#include "console/dos/machine.h"
#include "harness/files.h"
#include "harness/headless.h"

namespace faults {

std::vector<std::string> Disks::doscmd_args(const std::vector<std::string>& rest) const {
    std::vector<std::string> args = {"--mount", "A=" + a_.string(), "--readonly", "A",
                                     "--mount", "C=" + c_.string(), "--free", "C=100000000"};
    if (!d_.empty()) args.insert(args.end(), {"--mount", "D=" + d_.string()});
    args.insert(args.end(), {"--date", "2026-12-22"});
    // `rest` may hold /C and its command line, so the drive options have to stand before it.
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

std::vector<std::pair<std::string, std::string>> Disks::env(const std::string& readonly,
                                                            const std::string& comspec) const {
    dos::Machine m = machine(100000000, readonly);
    m.dos_path = "C:\\DOS";  // as doscmd takes it from C:\AUTOEXEC.BAT
    return {{"DOSCON_MACHINE", dos::encode_machine(m)},
            {"COMSPEC", comspec.empty() ? harness::program_path("doscmd") : comspec}};
}

std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // Directories get no entry of their own, so an empty one does not show in the map.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = harness::read_file(entry.path());
    return files;
}

}  // namespace faults
