#include "shell/launcher.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "shell/batch_reader.h"
#include "shell/path_setting.h"

namespace shell {
namespace {

std::string letter(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":"; }

// The DOS path of `host` below `root`, keeping the host's spelling, or
// nullopt when a component cannot stand in a DOS path at all.
std::optional<std::string> dos_directory_below(const std::string& root, const std::string& host) {
    std::string rest = host.substr(root == "/" ? 1 : root.size());
    std::string dos;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        std::string name = rest.substr(start, end - start);
        if (!name.empty()) {
            for (char c : name) {
                if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            }
            dos += '\\' + name;
        }
        start = end + 1;
    }
    return dos.empty() ? std::string("\\") : dos;
}

bool lies_below(const std::string& root, const std::string& path) {
    if (root == "/") return true;
    return path == root || (path.rfind(root + "/", 0) == 0);
}

std::string self_path() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string host_cwd() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? cwd.get() : std::string();
}

// The PATH that the last setting line of C:\AUTOEXEC.BAT gives.
std::optional<std::string> boot_path() {
    if (!dos::machine().drives[2].mounted) return std::nullopt;
    StreamLineReader reader("C:\\AUTOEXEC.BAT");
    if (!reader.is_open()) return std::nullopt;
    std::vector<std::string> lines;
    while (auto line = reader.next_line()) lines.push_back(std::move(*line));
    return path_from_boot_lines(lines);
}

}  // namespace

void choose_current(dos::Machine* m, int first, const std::string& cwd) {
    int best = -1;
    for (int d = 0; d < dos::kDrives; ++d) {
        const dos::Drive& drive = m->drives[d];
        if (!drive.mounted || !lies_below(drive.root, cwd)) continue;
        if (best < 0 || drive.root.size() > m->drives[best].root.size()) best = d;
    }
    if (best >= 0) {
        m->current = best;
        // A folder that no DOS current directory can name (a name with a
        // backslash or a control character, or deeper than the machine
        // hands on to its programs) leaves the drive at its root.
        std::optional<std::string> dir = dos_directory_below(m->drives[best].root, cwd);
        m->drives[best].cwd = dir && dos::valid_current_directory(*dir) ? *dir : "\\";
    } else {
        m->current = first;
    }
}

bool start_machine(const LaunchOptions& o, std::string* error) {
    // Taken first: reading the inherited machine moves the host directory.
    const std::string start_dir = host_cwd();
    bool fresh = !o.mounts.empty() || std::getenv("DOSCON_MACHINE") == nullptr;
    dos::Machine m;
    if (o.mounts.empty()) {
        m = dos::machine();
    } else {
        // A new drive table; a date pinned by whoever started us still holds.
        const dos::Machine& inherited = dos::machine();
        m.year = inherited.year;
        m.month = inherited.month;
        m.day = inherited.day;
        // Each root is opened here, once, and held: the programs of the tree
        // inherit the descriptor and never open the root by its path.
        for (const auto& [drive, dir] : o.mounts) {
            std::string why;
            if (!dos::mount_drive(&m.drives[drive], dir, &why)) {
                *error = "--mount " + letter(drive) + " " + dir + ": " + why;
                return false;
            }
        }
        choose_current(&m, o.mounts.front().first, start_dir);
    }
    for (int drive : o.readonly) {
        if (!m.drives[drive].mounted) {
            *error = "--readonly: drive " + letter(drive) + " is not mounted";
            return false;
        }
        m.drives[drive].readonly = true;
    }
    for (const auto& [drive, bytes] : o.free) {
        if (!m.drives[drive].mounted) {
            *error = "--free: drive " + letter(drive) + " is not mounted";
            return false;
        }
        m.drives[drive].fixed_free = bytes;
    }
    if (o.year) {
        m.year = o.year;
        m.month = o.month;
        m.day = o.day;
    }
    if (o.path) m.dos_path = *o.path;
    dos::machine() = m;

    // The host working directory follows the current drive's directory.
    if (!dos::enter_current_directory()) {
        *error = "cannot enter " + letter(m.current) + m.drives[m.current].cwd;
        return false;
    }
    if (!o.path && fresh) {
        if (auto p = boot_path()) dos::machine().dos_path = *p;
    }
    std::string self = self_path();
    if (!self.empty()) ::setenv("COMSPEC", self.c_str(), 1);
    return true;
}

}  // namespace shell
