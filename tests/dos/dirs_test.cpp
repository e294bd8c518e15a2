// Directories and names: make, change, rename, delete, drive selection, and
// a read-only drive that refuses every change even to root.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dos_fixture.h"

namespace dos_test {
namespace {

using Dirs = DosMachine;

// Every host name below `dir` with its contents (directories as "<dir>").
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Keys are relative to dir and kept sorted, so two snapshots compare equal exactly when names,
    // kinds and file contents agree at every depth, in whatever order the host lists them.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[fs::relative(e.path(), dir).string()] = e.is_directory() ? "<dir>" : read_file(e.path());
    return out;
}

// The fixture mounts D: read-only, but its host folder stays writable, which is how the two
// entries can be planted here. Each refusal therefore has to come from the drive's flag and not
// from host permissions.
TEST_F(Dirs, ReadOnlyDriveRefusesEveryChange) {
    write_file(d_ / "OLD.TXT", "old\n");
    fs::create_directory(d_ / "DIR");
    // Taken after planting and compared after the last case, so that a call that reports failure
    // but has already created, emptied or moved something is still caught.
    const auto before = snapshot(d_);
    const struct {
        const char* what;
        std::function<bool()> refused;
    } cases[] = {
        {"create", [] { return dos::open("D:\\NEW.TXT", "wt") == nullptr; }},
        {"create binary", [] { return dos::open("D:\\NEW.TXT", "wb") == nullptr; }},
        {"write", [] { return dos::open("D:\\OLD.TXT", "wt") == nullptr; }},
        {"append", [] { return dos::open("D:\\OLD.TXT", "at") == nullptr; }},
        {"append binary", [] { return dos::open("D:\\OLD.TXT", "ab") == nullptr; }},
        {"replace", [] { return dos::open_replacement("D:\\OLD.TXT", "wb") == nullptr; }},
        {"mkdir", [] { return dos::make_dir("D:\\NEWDIR") == -1; }},
        {"rename", [] { return dos::rename("D:\\OLD.TXT", "D:\\NEW.TXT") == -1; }},
        {"rename dir", [] { return dos::rename("D:\\DIR", "D:\\DIR2") == -1; }},
        {"delete", [] { return dos::remove("D:\\OLD.TXT") == -1; }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.refused()) << c.what;
    EXPECT_EQ(snapshot(d_), before);

    // Reading stays allowed on such a drive, and the old text is intact.
    dos::Stream* in = dos::open("D:\\OLD.TXT", "rt");
    ASSERT_NE(in, nullptr);
    char line[16];
    EXPECT_STREQ(dos::read_line(line, sizeof line, in), "old\n");
    EXPECT_EQ(dos::close(in), 0);
}

TEST_F(Dirs, RenameOntoAnExistingNameChangesNeither) {
    write_file(c_ / "PINFOSET.DAT", "settings");
    write_file(c_ / "pinfoset.bak", "backup");
    fs::create_directory(c_ / "DIR");
    // The targets are an existing file in another letter case, the same file by its full path, a
    // directory, and the source's own name. An existing target is neither replaced nor, for a
    // directory, moved into.
    for (const char* to : {"PINFOSET.BAK", "C:\\pinfoset.bak", "DIR", "PINFOSET.DAT"})
        EXPECT_EQ(dos::rename("PINFOSET.DAT", to), -1) << to;
    EXPECT_EQ(read_file(c_ / "PINFOSET.DAT"), "settings");
    EXPECT_EQ(read_file(c_ / "pinfoset.bak"), "backup");
    // The two files and DIR, with no leftover from a failed attempt.
    EXPECT_EQ(snapshot(c_).size(), 3u);
}

TEST_F(Dirs, RenameMovesWithinItsDrive) {
    write_file(c_ / "pinfoset.dat", "settings");
    fs::create_directory(c_ / "DIR");
    // The source is found in any letter case, while the new name is stored on the host exactly as
    // spelled in the call.
    EXPECT_EQ(dos::rename("PINFOSET.DAT", "Pinfoset.Bak"), 0);
    EXPECT_EQ(read_file(c_ / "Pinfoset.Bak"), "settings");
    EXPECT_FALSE(fs::exists(c_ / "pinfoset.dat"));
    // A target in another directory moves the file; the same call also renames a directory, with
    // its contents.
    EXPECT_EQ(dos::rename("PINFOSET.BAK", "DIR\\MOVED.DAT"), 0);
    EXPECT_EQ(read_file(c_ / "DIR" / "MOVED.DAT"), "settings");
    EXPECT_EQ(dos::rename("DIR", "FOLDER"), 0);
    EXPECT_TRUE(fs::is_directory(c_ / "FOLDER"));

    const fs::path e = top_ / "e";
    fs::create_directory(e);
    // Drive numbers count from 0 for A:, so 4 is E:. It is mounted writable so that the first pair
    // below fails for crossing drives and not for a read-only target.
    mount(dos::machine(), 4, e, false);
    // After the move across drives come a missing source, a drive's root as the source, a target
    // directory that does not exist, and a target name with a blank in it.
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"FOLDER\\MOVED.DAT", "E:\\MOVED.DAT"}, {"MISSING.DAT", "NEW.DAT"}, {"C:\\", "ROOT"},
             {"FOLDER\\MOVED.DAT", "NOSUCH\\MOVED.DAT"}, {"FOLDER\\MOVED.DAT", "BAD NAME"}})
        EXPECT_EQ(dos::rename(from, to), -1) << from << " -> " << to;
    EXPECT_EQ(read_file(c_ / "FOLDER" / "MOVED.DAT"), "settings");
    EXPECT_EQ(dos::rename(nullptr, "X"), -1);
}

TEST_F(Dirs, MakeDirectoryMakesOneLevel) {
    write_file(c_ / "FILE", "f");
    EXPECT_EQ(dos::make_dir("C:\\MOXIL"), 0);
    EXPECT_TRUE(fs::is_directory(c_ / "MOXIL"));
    // A relative path starts at the current directory, here the root of C:. The existing parent
    // matches in any case, and the new directory keeps the spelling given.
    EXPECT_EQ(dos::make_dir("moxil\\Sub"), 0);
    EXPECT_TRUE(fs::is_directory(c_ / "MOXIL" / "Sub"));
    // These fail because the name is taken (by a directory in either case, by a file, or as the
    // root), the parent is missing, the name is longer than eight characters, the path is empty,
    // the drive is not mounted, or the name holds a wildcard.
    for (const char* path : {"C:\\MOXIL", "c:\\moxil", "FILE", "C:\\", "A\\B", "MISSING\\NEW", "NEWLONGNAME",
                             "", "X:\\NEW", "BAD*"})
        EXPECT_EQ(dos::make_dir(path), -1) << path;
    EXPECT_EQ(dos::make_dir(nullptr), -1);
}

TEST_F(Dirs, ChangeDirectoryOfTheNamedDrive) {
    fs::create_directories(c_ / "Moxil" / "Sub");
    fs::create_directory(d_ / "Data");
    write_file(c_ / "FILE", "f");

    // The stored directory takes the host's spelling, Moxil and Sub, not the one typed. As C: is
    // the current drive, the working directory of the process moves along with it.
    EXPECT_EQ(dos::change_dir("\\MOXIL\\SUB"), 0);
    EXPECT_EQ(dos::machine().drives[2].cwd, "\\Moxil\\Sub");
    EXPECT_EQ(fs::current_path(), c_ / "Moxil" / "Sub");
    EXPECT_EQ(dos::change_dir(".."), 0);
    EXPECT_EQ(fs::current_path(), c_ / "Moxil");

    // Naming another drive changes only the directory remembered for that drive; the current drive
    // and the host working directory stay until the drive is selected.
    EXPECT_EQ(dos::change_dir("D:\\DATA"), 0);
    EXPECT_EQ(dos::current_drive(), 2);
    EXPECT_EQ(dos::machine().drives[3].cwd, "\\Data");
    EXPECT_EQ(fs::current_path(), c_ / "Moxil");

    // A file, a missing name, an unmounted drive, a doubled backslash and an empty path are all
    // refused, and the directory set before is kept.
    for (const char* path : {"\\FILE", "\\MISSING", "X:\\", "\\MOXIL\\\\SUB", ""})
        EXPECT_EQ(dos::change_dir(path), -1) << path;
    EXPECT_EQ(dos::machine().drives[2].cwd, "\\Moxil");

    // Selecting a drive moves the host working directory to its directory.
    EXPECT_EQ(dos::select_drive(3), dos::kDrives);
    EXPECT_EQ(dos::current_drive(), 3);
    EXPECT_EQ(fs::current_path(), d_ / "Data");
    // The return value is the same for a drive that does not exist, so only current_drive tells
    // whether the selection took effect. 7 is an unmounted letter; -1 and 26 lie just outside A:
    // to Z:.
    for (const int missing : {7, -1, 26}) {
        EXPECT_EQ(dos::select_drive(missing), dos::kDrives);
        EXPECT_EQ(dos::current_drive(), 3);
    }
    dos::select_drive(2);
    EXPECT_EQ(fs::current_path(), c_ / "Moxil");
}

// The machine hands every program it starts the current directories: a CD
// that would make one longer than the encoding carries is refused, and the
// current directory stays as it was.
TEST_F(Dirs, ChangeDirectoryRefusesWhatTheMachineCouldNotHandOn) {
    // Each level adds 121 characters, the backslash and the name. Eight levels make 968, and the
    // ninth would make 1089, over the limit of 1024.
    const std::string name(120, 'D');
    fs::path host = c_;
    std::string dos;
    int entered = 0;
    for (int depth = 0; depth < 10; ++depth) {
        host /= name;
        fs::create_directory(host);
        const std::string before = dos::machine().drives[2].cwd;
        const int rc = dos::change_dir(name.c_str());
        // dos holds the path entered so far, so this predicts the length before the call's result
        // is judged.
        if (dos.size() + 1 + name.size() <= 1024) {
            ASSERT_EQ(rc, 0) << depth;
            dos += "\\" + name;
            ++entered;
            EXPECT_EQ(dos::machine().drives[2].cwd, dos);
        } else {
            EXPECT_EQ(rc, -1) << depth;
            EXPECT_EQ(dos::machine().drives[2].cwd, before);
            // host already names the refused level, so its parent is the last one entered.
            EXPECT_EQ(fs::current_path(), host.parent_path());
            break;
        }
    }
    // Fails if the loop ended without reaching the limit at the expected depth.
    EXPECT_EQ(entered, 8);
    // What the machine encodes decodes again.
    dos::Machine back;
    std::string why;
    EXPECT_TRUE(dos::decode_machine(dos::encode_machine(dos::machine()), &back, &why)) << why;
    EXPECT_EQ(back.drives[2].cwd, dos);
}

TEST_F(Dirs, RemoveDeletesWritableFilesOnly) {
    write_file(c_ / "GONE.TXT", "g");
    write_file(c_ / "KEEP.TXT", "k");
    // The host lets a file be deleted when its directory is writable, whatever the file's own
    // mode, so the refusal for KEEP.TXT has to come from the DOS layer.
    fs::permissions(c_ / "KEEP.TXT", fs::perms::owner_read);
    fs::create_directory(c_ / "DIR");
    EXPECT_EQ(dos::remove("gone.txt"), 0);
    EXPECT_FALSE(fs::exists(c_ / "GONE.TXT"));
    // GONE.TXT fails now because the call above has already deleted it.
    for (const char* path : {"GONE.TXT", "KEEP.TXT", "DIR", "C:\\", ""}) EXPECT_EQ(dos::remove(path), -1) << path;
    EXPECT_TRUE(fs::exists(c_ / "KEEP.TXT"));
    EXPECT_TRUE(fs::exists(c_ / "DIR"));
}

}  // namespace
}  // namespace dos_test
