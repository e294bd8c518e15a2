// The DOS path resolver over a small mounted tree: drive A read-write with
// directories, names in mixed case, names DOS cannot see and symbolic links
// that lead inside, outside, up and round in a loop; drive C read-only; an
// unmounted drive B. The first byte picks the current drive and directory,
// the rest is the DOS path. A resolved path must lie inside its drive's
// root, lexically and once links are followed, and a directory search on it
// must report only names that DOS can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "fuzz/fuzz_tree.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::string a_dir, c_dir, outside_dir;

std::string real_path(const std::string& path) {
    std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : std::string();
}

bool below(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// The longest leading part of `host` that exists, with its links followed.
std::string real_prefix(std::string host) {
    for (;;) {
        const std::string real = real_path(host);
        if (!real.empty()) return real;
        const size_t slash = host.rfind('/');
        if (slash == std::string::npos || slash == 0) return "/";
        host.resize(slash);
    }
}

bool dos_name_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
    for (const char* s = "\"*+,/:;<=>?[\\]|"; *s != '\0'; ++s)
        if (c == *s) return false;
    return true;
}

void check_search(const std::string& pattern) {
    dos::FindData fd;
    int found = dos::find_first(pattern.c_str(), dos::attr::kHidden | dos::attr::kSystem |
                                                     dos::attr::kDirectory, &fd);
    for (int n = 0; found == 0 && n < 64; ++n) {
        const std::string name = fd.name;
        require(!name.empty() && name.size() <= 12);
        for (char c : name) require(dos_name_char(c) || c == '.');
        found = dos::find_next(&fd);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_console();
    a_dir = fuzz::make_dir("a");
    c_dir = fuzz::make_dir("c");
    outside_dir = fuzz::make_dir("outside");
    fuzz::write_file("outside/SECRET.TXT", "secret");
    fuzz::make_dir("a/DOS/UTIL");
    fuzz::make_dir("a/MoXiL");
    fuzz::write_file("a/MoXiL/DUEWATCH.VNT", "x");
    fuzz::write_file("a/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    fuzz::write_file("a/DOS/lower.txt", "y");
    fuzz::write_file("a/long file name.txt", "z");
    fuzz::write_file("a/.hidden", "h");
    fuzz::make_link("a/INSIDE", "DOS");
    fuzz::make_link("a/OUT", outside_dir);
    fuzz::make_link("a/UP", "..");
    fuzz::make_link("a/DOS/BACK", "../../outside");
    fuzz::make_link("a/ETC", "/etc");
    fuzz::make_link("a/LOOP", "LOOP");
    fuzz::make_link("a/VIAOUT", "OUT/SECRET.TXT");
    fuzz::make_dir("c/SUB/DEEP");
    fuzz::write_file("c/SUB/FILE.DAT", "d");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::reset_machine();
    fuzz::mount('A', a_dir, false);
    fuzz::mount('C', c_dir, true);
    dos::Machine& m = dos::machine();
    m.current = data[0] & 1 ? 2 : 0;
    if (data[0] & 2) m.drives[0].cwd = "\\DOS";
    if (data[0] & 4) m.drives[2].cwd = "\\SUB\\DEEP";
    const std::string path(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<dos::Resolved> r = dos::resolve(path);
    if (!r) return 0;
    require(r->drive == 0 || r->drive == 2);
    const dos::Drive& drive = m.drives[r->drive];
    require(drive.mounted);
    require(r->readonly == drive.readonly);
    require(below(r->host, drive.root));
    require(r->host.find("/../") == std::string::npos && !r->host.ends_with("/.."));
    require(r->host.find("/./") == std::string::npos && !r->host.ends_with("/."));
    require(below(real_prefix(r->host), real_path(drive.root)));
    require(r->dos.size() >= 3 && r->dos[0] == static_cast<char>('A' + r->drive) &&
            r->dos[1] == ':' && r->dos[2] == '\\');
    check_search(path);
    return 0;
}
