// Directory search: the search attributes against each kind of entry, DOS
// wildcards, the order of find next, and patterns that cannot match.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/dos/dos_internal.h"
#include "dos_fixture.h"

namespace dos_test {
namespace {

// Runs a search to its end and returns the DOS names in the order they came, which most tests here
// compare with a full expected list. Two fixtures fill C: for it: one with an entry of each
// attribute kind, the other with names that are plain, long, malformed or links. Expected lists
// follow the byte order of the host names, so lower.pdv comes after the upper-case ones although
// it is shown as LOWER.PDV. The parser for stored attribute texts is tested directly, without a
// machine.
std::vector<std::string> found(const std::string& pattern, int search_attr) {
    std::vector<std::string> names;
    dos::FindData fd;
    for (int r = dos::find_first(pattern.c_str(), search_attr, &fd); r == 0; r = dos::find_next(&fd))
        names.emplace_back(fd.name);
    // Once a search is over, or never began because find_first failed, asking again has to keep
    // failing.
    EXPECT_EQ(dos::find_next(&fd), -1);
    return names;
}

using Names = std::vector<std::string>;

class Attributes : public DosMachine {
protected:
    void SetUp() override {
        // Has to run first, as it creates the folder behind c_.
        DosMachine::SetUp();
        write_file(c_ / "PLAIN.TXT", "plain");
        write_file(c_ / "RDONLY.TXT", "ro");
        // Without write permission on the host the file counts as read-only in DOS, with no stored
        // attribute needed.
        fs::permissions(c_ / "RDONLY.TXT", fs::perms::owner_read | fs::perms::group_read);
        write_file(c_ / "HIDDEN.TXT", "hidden");
        write_file(c_ / "SYSTEM.TXT", "system");
        fs::create_directory(c_ / "SUBDIR");
        // Hidden and system marks are kept in extended attributes, which not every host file
        // system accepts; the tests of this fixture are then skipped.
        if (!set_dos_attributes(c_ / "HIDDEN.TXT", "0x22") || !set_dos_attributes(c_ / "SYSTEM.TXT", "4"))
            GTEST_SKIP() << "no user extended attributes here";
    }
};

TEST_F(Attributes, EachSearchAttributeFindsItsEntries) {
    const Names all{"HIDDEN.TXT", "PLAIN.TXT", "RDONLY.TXT", "SUBDIR", "SYSTEM.TXT"};
    // Hidden (0x02), system (0x04) and directory (0x10) entries appear only when their bit is in
    // the search attribute. Plain and read-only files always appear. So 0x42 adds only HIDDEN.TXT,
    // while 0x3F holds all three bits and finds everything.
    const struct {
        int attr;
        Names names;
    } cases[] = {
        {0x42, {"HIDDEN.TXT", "PLAIN.TXT", "RDONLY.TXT"}},
        {0x22, {"HIDDEN.TXT", "PLAIN.TXT", "RDONLY.TXT"}},
        {0x3F, all},
        {0x7F, all},
        {0x2F, {"HIDDEN.TXT", "PLAIN.TXT", "RDONLY.TXT", "SYSTEM.TXT"}},
        {0x00, {"PLAIN.TXT", "RDONLY.TXT"}},
        {0x01, {"PLAIN.TXT", "RDONLY.TXT"}},
        {0x08, {"PLAIN.TXT", "RDONLY.TXT"}},  // no volume labels: nothing more
        {0x10, {"PLAIN.TXT", "RDONLY.TXT", "SUBDIR"}},
        {0x04, {"PLAIN.TXT", "RDONLY.TXT", "SYSTEM.TXT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attr);
        EXPECT_EQ(found("*.*", c.attr), c.names);
        // Asking for an entry by its exact name passes the same filter as a wildcard does.
        for (const std::string& name : all) {
            const bool expected = std::find(c.names.begin(), c.names.end(), name) != c.names.end();
            dos::FindData fd;
            EXPECT_EQ(dos::find_first(name.c_str(), c.attr, &fd) == 0, expected) << name;
        }
    }
}

TEST_F(Attributes, EntriesCarryTheirAttributesAndSize) {
    const struct {
        const char* name;
        const char* shown;
        uint8_t attrib;
        uint32_t size;
    } cases[] = {
        {"plain.txt", "PLAIN.TXT", 0x20, 5}, {"RDONLY.TXT", "RDONLY.TXT", 0x21, 2},
        {"hidden.txt", "HIDDEN.TXT", 0x22, 6}, {"SYSTEM.TXT", "SYSTEM.TXT", 0x24, 6},
        {"subdir", "SUBDIR", 0x10, 0},
    };
    for (const auto& c : cases) {
        dos::FindData fd;
        ASSERT_EQ(dos::find_first(c.name, 0x3F, &fd), 0) << c.name;
        EXPECT_STREQ(fd.name, c.shown);
        EXPECT_EQ(fd.attrib, c.attrib) << c.name;
        EXPECT_EQ(fd.size, c.size) << c.name;
    }
}

TEST_F(Attributes, EveryEntryOfAReadOnlyDriveIsReadOnly) {
    write_file(d_ / "DATA.VNT", "d");
    fs::create_directory(d_ / "DIR");
    dos::FindData fd;
    ASSERT_EQ(dos::find_first("D:\\DATA.VNT", 0x22, &fd), 0);
    // The read-only bit 0x01 comes from the drive, as the host file is writable: 0x20 becomes
    // 0x21, and the directory below goes from 0x10 to 0x11.
    EXPECT_EQ(fd.attrib, 0x21);
    ASSERT_EQ(dos::find_first("D:DIR", 0x10, &fd), 0);
    EXPECT_EQ(fd.attrib, 0x11);
}

TEST(DosAttrib, TextForms) {
    // A 0x prefix means hexadecimal, otherwise the text is decimal, so 34 equals 0x22. A closing
    // NUL is tolerated, and text that is not wholly a number gives 0. Values with NUL bytes need
    // an explicit length, or the string would end at the first one.
    const struct {
        std::string value;
        unsigned bits;
    } cases[] = {
        {"0x22", 0x22}, {"0X02", 0x02}, {"0x6", 0x06}, {"34", 34}, {std::string("0x22\0", 5), 0x22},
        {"0x", 0}, {"", 0}, {"0xZZ", 0}, {"2x", 0}, {"\x22", 0}, {std::string("\0\0\x11", 3), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::detail::parse_dos_attrib(c.value), c.bits) << c.value;
}

// Besides ordinary names, C: gets some that no wildcard lists: a four-letter extension, a long
// name, one with a blank and one with a leading dot.
class Wildcards : public DosMachine {
protected:
    void SetUp() override {
        DosMachine::SetUp();
        for (const char* name : {"README", "A.BAT", "AB.BAT", "ABC.BAT", "X.PDV", "Y.PDV", "lower.pdv", "Z.PDVX",
                                 "LONGNAME123.PDV", "my file.pdv", ".dot.pdv"})
            write_file(c_ / name, name);
        fs::create_directory(c_ / "SUB");
        write_file(c_ / "SUB" / "IN.PDV", "in");
        // This link leads out of the drive, so it is never found; LINK.PDV stays inside and is
        // listed like a file.
        fs::create_symlink("/etc/passwd", c_ / "OUT.PDV");
        fs::create_symlink("X.PDV", c_ / "LINK.PDV");
    }
};

TEST_F(Wildcards, MatchNameAndExtensionSeparately) {
    const struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"*.*", {"A.BAT", "AB.BAT", "ABC.BAT", "LINK.PDV", "README", "SUB", "X.PDV", "Y.PDV", "LOWER.PDV"}},
        {"*.PDV", {"LINK.PDV", "X.PDV", "Y.PDV", "LOWER.PDV"}},
        {"*.pdv", {"LINK.PDV", "X.PDV", "Y.PDV", "LOWER.PDV"}},
        {"*.", {"README", "SUB"}},
        {"*", {"README", "SUB"}},
        {"?.BAT", {"A.BAT"}},
        {"A?.BAT", {"A.BAT", "AB.BAT"}},
        {"A??.BAT", {"A.BAT", "AB.BAT", "ABC.BAT"}},
        {"??.*", {"A.BAT", "AB.BAT", "X.PDV", "Y.PDV"}},
        {"A*B.BAT", {"A.BAT", "AB.BAT", "ABC.BAT"}},
        {"*.B?T", {"A.BAT", "AB.BAT", "ABC.BAT"}},
        {"README.*", {"README"}},
        {"NOPE.*", {}},
        {"C:\\SUB\\*.*", {"IN.PDV"}},
        {"sub/*.PDV", {"IN.PDV"}},
        {"C:*.BAT", {"A.BAT", "AB.BAT", "ABC.BAT"}},
        {"D:\\*.*", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.pattern, 0x7F), c.names) << c.pattern;
    // 0x2F lacks the directory bit, so SUB drops out of the same list.
    EXPECT_EQ(found("*.*", 0x2F), (Names{"A.BAT", "AB.BAT", "ABC.BAT", "LINK.PDV", "README", "X.PDV", "Y.PDV",
                                        "LOWER.PDV"}));
}

TEST_F(Wildcards, FindNextOrderIsStable) {
    const Names first = found("*.*", 0x3F);
    EXPECT_EQ(found("*.*", 0x3F), first);
    // Created last, yet it is found in its sorted place, so the order does not depend on creation.
    write_file(c_ / "B.BAT", "late");
    EXPECT_EQ(found("*.BAT", 0x3F), (Names{"A.BAT", "AB.BAT", "ABC.BAT", "B.BAT"}));
}

// Names that differ only in case are one DOS file: listed once, the first in
// byte order, which is also what that name opens.
TEST_F(Wildcards, CaseTwinsAreOneFile) {
    fs::create_directory(c_ / "TWINS");
    write_file(c_ / "TWINS" / "a.txt", "lower");
    write_file(c_ / "TWINS" / "A.txt", "mixed");
    write_file(c_ / "TWINS" / "B.TXT", "upper");
    write_file(c_ / "TWINS" / "b.txt", "lower b");
    EXPECT_EQ(found("TWINS\\*.TXT", 0), (Names{"A.TXT", "B.TXT"}));
    EXPECT_EQ(found("TWINS\\a.TXT", 0), Names{"A.TXT"});
    dos::FindData fd;
    // host_name keeps the spelling on the host, which shows which twin was chosen: A.txt sorts
    // before a.txt, and B.TXT before b.txt.
    ASSERT_EQ(dos::find_first("TWINS\\*.*", 0, &fd), 0);
    EXPECT_EQ(fd.host_name, "A.txt");
    ASSERT_EQ(dos::find_next(&fd), 0);
    EXPECT_EQ(fd.host_name, "B.TXT");
    const std::optional<dos::Place> a = dos::locate("TWINS\\A.TXT");
    ASSERT_TRUE(a);
    // No host file is spelled A.TXT, so the lookup falls back to the first match in byte order,
    // the same one the search lists.
    EXPECT_EQ(a->name, "A.txt");
    EXPECT_EQ(dos::locate("TWINS\\a.txt")->name, "a.txt");  // the exact spelling, asked for
}

// A device is in every directory that exists, never a host entry: DOS
// batch files test a directory with IF EXIST DIR\NUL.
TEST_F(Wildcards, DevicesAreFoundInEveryDirectoryAndHostNamesLikeThemAreNot) {
    // Host files with device names are planted so that the wildcard searches below can show they
    // stay out.
    write_file(c_ / "nul.pdv", "host");
    write_file(c_ / "SUB" / "CON", "host");
    EXPECT_EQ(found("NUL", 0), Names{"NUL"});
    // An extension after a device name is ignored, and the result carries the bare name.
    EXPECT_EQ(found("SUB\\con.txt", 0), Names{"CON"});
    EXPECT_EQ(found("C:\\SUB\\LPT1", 0x10), Names{"LPT1"});
    // The directory part still has to exist and be a directory, or the batch file test would
    // succeed for anything.
    EXPECT_EQ(found("MISSING\\NUL", 0), Names{});
    EXPECT_EQ(found("README\\NUL", 0), Names{});
    EXPECT_EQ(found("*.PDV", 0), (Names{"LINK.PDV", "X.PDV", "Y.PDV", "LOWER.PDV"}));
    EXPECT_EQ(found("SUB\\*.*", 0), Names{"IN.PDV"});
}

TEST_F(Wildcards, NamedEntriesAndFailures) {
    EXPECT_EQ(found("readme", 0), Names{"README"});
    // A long name can be found when given in full, though no wildcard lists it. The name returned
    // is cut to 12 characters, the length of an 8.3 name with its dot.
    EXPECT_EQ(found("longname123.pdv", 0), Names{"LONGNAME123."});
    // Among these are paths that end in a directory without naming an entry, a wildcard in the
    // directory part, and a file used as a directory.
    for (const char* pattern : {"MISSING.TXT", "C:\\", "SUB\\", "X:*.*", "MISSING\\*.*", "my file.pdv", ".dot.pdv",
                                "OUT.PDV", "a|b", "*.*\\x", "README\\*.*", ""})
        EXPECT_EQ(found(pattern, 0x3F), Names{}) << pattern;
    dos::FindData fd;
    EXPECT_EQ(dos::find_first(nullptr, 0x3F, &fd), -1);
    // Longer than a Linux path may be; the next one is longer than the 255 bytes of a single file
    // name. Both have to fail cleanly with -1.
    EXPECT_EQ(dos::find_first(std::string(5000, '?').c_str(), 0x3F, &fd), -1);
    EXPECT_EQ(dos::find_first(std::string(300, 'A').c_str(), 0x3F, &fd), -1);
}

}  // namespace
}  // namespace dos_test
