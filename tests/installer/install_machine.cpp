/*
 * Runs the installer against host folders that stand for DOS drives and checks what is left on
 * them. One way in mounts the drives through doscmd options and types a command there; the other
 * starts a host program itself and hands it the drives through its environment. Both return a
 * result whose screens the row and program helpers search. After a run, the disk is read back into
 * a map of upper-case names to bytes, which is compared with the expected map.
 */
#include "install_machine.h"

#include "console/dos/machine.h"
#include "harness/doscmd.h"

namespace install_test {

std::string refreshed(std::string settings) {
    settings.resize(109, '\0');
    // The resize has to come first: it makes offset 107 exist even when the settings were empty.
    for (size_t offset : {100u, 101u, 103u, 107u}) settings[offset] = 1;
    return settings;
}

std::vector<std::string> default_keys() { return {"Y", "<Enter>", "<Enter>", " ", " ", "<Esc>"}; }

harness::Result Machine::install(const std::vector<std::string>& keys,
                                 const std::vector<std::string>& options,
                                 const std::string& command) const {
    harness::Options o;
    o.args = harness::mount_options({{'A', a_}, {'C', c_}});
    // Far above the 400000 bytes the installer requires, so its space check does not end the run.
    o.args.insert(o.args.end(), {"--free", "C=1000000000"});
    if (!d_.empty()) {
        const std::vector<std::string> d = harness::mount_options({{'D', d_}});
        o.args.insert(o.args.end(), d.begin(), d.end());
        o.args.insert(o.args.end(), {"--free", "D=1000000000"});
    }
    o.args.insert(o.args.end(), options.begin(), options.end());
    o.keys = keys;
    o.cwd = root().string();
    o.date = "2026-12-22";
    return harness::run_doscmd(o, command);
}

harness::Result Machine::run(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& keys,
                             const std::vector<std::pair<std::string, std::string>>& env) const {
    const dos::Machine m = machine(1000000000);
    harness::Options o;
    o.args = args;
    o.keys = keys;
    o.cwd = a_.string();
    o.env = {{"DOSCON_MACHINE", dos::encode_machine(m)},
             {"COMSPEC", harness::program_path("doscmd")}};
    // Added behind the defaults: the test without a command interpreter passes an empty COMSPEC
    // and counts on it replacing the one above.
    o.env.insert(o.env.end(), env.begin(), env.end());
    return harness::run(program, o);
}

// Directories are not listed, so an empty one has to be checked separately. Host names that differ
// only in case share one key, and the one visited last stays.
std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string name = fs::relative(entry.path(), dir).string();
        for (char& ch : name)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        files[name] = read_file(entry.path());
    }
    return files;
}

std::string waiting_program(const harness::Screen& screen) {
    std::string name = screen.program;
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // Works on the lowered name, so "PLNSETUP.EXE" gives "plnsetup"; a name without the extension
    // stays whole.
    if (name.ends_with(".exe")) name.resize(name.size() - 4);
    return name;
}

int row_starting(const harness::Screen& screen, const std::string& text) {
    // Rows count from 1, which leaves 0 free to mean that no row matched.
    for (int r = 1; r <= 25; ++r)
        if (screen.row(r).rfind(text, 0) == 0) return r;
    return 0;
}

void expect_files(const fs::path& dir, const std::map<std::string, std::string>& expected) {
    const std::map<std::string, std::string> files = files_below(dir);
    std::string names, expected_names;
    for (const auto& [name, bytes] : files) names += name + " ";
    for (const auto& [name, bytes] : expected) expected_names += name + " ";
    // Both maps are sorted, so equal sets of names give equal strings, and a missing or surplus
    // file shows up here by name.
    EXPECT_EQ(names, expected_names) << "in " << dir;
    for (const auto& [name, bytes] : expected) {
        const auto found = files.find(name);
        // A missing file has already failed the comparison of names.
        if (found == files.end()) continue;
        // Compared without printing: the program files are large.
        EXPECT_TRUE(found->second == bytes) << name << " differs: " << found->second.size()
                                            << " bytes, expected " << bytes.size();
    }
}

}  // namespace install_test
