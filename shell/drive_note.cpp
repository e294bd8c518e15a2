/*
 * Looks through a program's arguments for the first that names an unmounted drive, and builds the
 * hint from the machine's drive table; later arguments are not examined.
 */
#include "shell/drive_note.h"

#include "console/dos/drive_letter.h"
#include "console/dos/machine.h"

namespace shell {

std::optional<std::string> missing_drive_note(const std::vector<std::string>& args) {
    const dos::Machine& m = dos::machine();
    for (const std::string& arg : args) {
        const std::optional<int> drive = dos::drive_of_word(arg);
        // Ordinary words yield no drive and are skipped, which must be tested before *drive is
        // used as an index.
        if (!drive || m.drives[*drive].mounted) continue;
        std::string have;
        for (int d = 0; d < dos::kDrives; ++d)
            if (m.drives[d].mounted) have += std::string(have.empty() ? "" : " ") + static_cast<char>('A' + d) + ":";
        const char letter = static_cast<char>('A' + *drive);
        return "This machine has " + have + "; start doscmd with --mount " + letter + "=DIR to add " + letter +
               ":\n";
    }
    return std::nullopt;
}

}  // namespace shell
