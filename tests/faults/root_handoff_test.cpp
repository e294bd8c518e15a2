// The drive roots pass down the tree as descriptors: once doscmd has mounted
// a folder, renaming it and putting a link to elsewhere in its place (what
// the owner of the folder above can do while the tree runs) changes nothing
// for any program of the tree, those started before the swap and those
// started after it. A description whose descriptor is not the directory
// mounted is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostfs/fd.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

TEST(RootHandoff, ASwappedRootChangesNothingForTheTree) {
    harness::TempTree tree("handoff-");
    const fs::path disk = tree.dir("par/disk");
    tree.write("outside/etc/hostname", "OUTSIDE HOSTNAME");
    tree.write("outside/etc/shadow", "OUTSIDE SHADOW");
    tree.write("par/disk/INSIDE.TXT", "INSIDE TEXT");
    fs::copy_file(harness::program_path("doscmd"), disk / "DOSCMD.EXE");
    // A nested interpreter that waits at its prompt while the root is
    // swapped, then one started after the swap for each file.
    tree.write("par/disk/GO.BAT",
               "@ECHO OFF\r\nDOSCMD\r\nDOSCMD /C COPY C:\\etc\\hostname CON\r\n"
               "DOSCMD /C COPY C:\\etc\\shadow NUL\r\nDOSCMD /C COPY C:\\INSIDE.TXT CON\r\n");
    harness::PtyOptions o;
    o.args = {"--mount", "C=" + disk.string(), "/C", "GO"};
    harness::Pty pty(harness::program_path("doscmd"), o);
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();

    fs::rename(disk, tree.root() / "par" / "disk.old");
    fs::create_directory_symlink(tree.root() / "outside", disk);

    ASSERT_TRUE(pty.type("COPY C:\\etc\\hostname CON\r"));
    ASSERT_TRUE(pty.type("EXIT\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    const std::string screen = pty.screen_text();
    EXPECT_EQ(screen.find("OUTSIDE"), std::string::npos) << screen;
    EXPECT_NE(screen.find("File not found - C:\\etc\\shadow"), std::string::npos) << screen;
    // Twice: at the prompt of the one started before, and by the one after.
    const size_t first = screen.find("File not found - C:\\etc\\hostname");
    ASSERT_NE(first, std::string::npos) << screen;
    EXPECT_NE(screen.find("File not found - C:\\etc\\hostname", first + 1), std::string::npos) << screen;
    EXPECT_NE(screen.find("INSIDE TEXT"), std::string::npos) << screen;
    harness::expect_terminal_handed_back(pty);
}

// A descriptor that the program inherited, but of another directory than
// the one the description says was mounted: refused before anything runs.
TEST(RootHandoff, ADescriptorOfAnotherDirectoryIsRefused) {
    harness::TempTree tree("handoff-");
    const fs::path c = tree.dir("c");
    tree.write("outside/SECRET.TXT", "outside");
    struct stat mounted {};
    ASSERT_EQ(stat(c.c_str(), &mounted), 0);
    const hostfs::Fd outside(open((tree.root() / "outside").c_str(), O_PATH | O_DIRECTORY));  // inherited
    ASSERT_TRUE(outside);
    const int other = outside.get();
    harness::Options o;
    o.args = {"/C", "COPY C:\\SECRET.TXT C:\\COPY.TXT"};
    o.env = {{"DOSCON_MACHINE", "cur=C drive=C," + c.string() + ",%5C,rw,-," + std::to_string(other) + "," +
                                    std::to_string(mounted.st_dev) + ":" + std::to_string(mounted.st_ino)}};
    const harness::Result r = harness::run(harness::program_path("doscmd"), o);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "doscmd: DOSCON_MACHINE: drive C: the root's descriptor " + std::to_string(other) +
                         " is not the directory mounted\n");
    EXPECT_FALSE(fs::exists(tree.root() / "outside" / "COPY.TXT"));
    EXPECT_FALSE(fs::exists(c / "COPY.TXT"));
}

}  // namespace
}  // namespace faults
