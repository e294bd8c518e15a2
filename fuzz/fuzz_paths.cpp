// The DOS path resolver over a small mounted tree: drive A read-write with
// directories, names in mixed case, names DOS cannot see, a sibling folder
// whose name begins with the root's and symbolic links that lead inside,
// outside, up and round in a loop; drive C read-only; an unmounted drive B.
// The first byte picks the current drive and directory, the rest is the DOS
// path. The descriptors a place holds must lie inside its drive's root as
// the kernel sees them (their names in /proc), the entry must be no link,
// opening it to read must give a plain file inside the root or nothing, and
// a directory search on the path must report only names that DOS can hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"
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
    fuzz::make_link("a/SECRET.TXT", outside_dir + "/SECRET.TXT");
    fuzz::make_dir("ab");  // the sibling: a's root name and more
    fuzz::write_file("ab/SIB.TXT", "sibling");
    fuzz::make_link("a/SIB", "../ab");
    fuzz::make_link("a/ABSSIB", fuzz::scratch_root() + "/ab");
    fuzz::make_link("a/DOS/ABSIN", a_dir + "/MoXiL");
    fuzz::write_file("a/MoXiL/duewatch.vnt", "twin");
    fuzz::make_dir("c/SUB/DEEP");
    fuzz::write_file("c/SUB/FILE.DAT", "d");
    return 0;
}

// Where a descriptor leads, as the kernel has it.
std::string fd_path(int fd) {
    char buf[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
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
    if (data[0] & 8) m.drives[0].cwd = "\\OUT";  // a current directory through a link out
    const std::string path(reinterpret_cast<const char*>(data) + 1, size - 1);

    check_search(path);
    const std::optional<dos::Place> p = dos::locate(path);
    if (!p) return 0;
    require(p->drive == 0 || p->drive == 2);
    const dos::Drive& drive = m.drives[p->drive];
    require(drive.mounted);
    require(p->readonly == drive.readonly);
    require(p->dos.size() >= 3 && p->dos[0] == static_cast<char>('A' + p->drive) && p->dos[1] == ':' &&
            p->dos[2] == '\\');
    const std::string root = real_path(drive.root);
    require(!p->dirs.empty());
    for (const hostfs::SharedDir& dir : p->dirs) require(below(fd_path(dir->get()), root));
    if (p->kind == dos::Kind::kDevice) {
        require(!p->device.empty() && !p->exists());
        return 0;
    }
    require(p->name.find('/') == std::string::npos && p->name != "." && p->name != "..");
    struct stat st {};
    if (p->exists() && !p->name.empty()) {
        require(fstatat(p->parent(), p->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode));
    }
    const hostfs::Fd file = dos::open_file(*p, O_RDONLY);
    if (file) {
        require(p->kind == dos::Kind::kFile && fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode));
        require(below(fd_path(file.get()), root));
    }
    if (p->kind == dos::Kind::kDirectory) {
        const hostfs::Fd dir = dos::open_directory(*p, O_RDONLY);
        require(dir && below(fd_path(dir.get()), root));
    }
    return 0;
}
