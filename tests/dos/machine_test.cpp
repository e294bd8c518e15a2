// The machine's text form in DOSCON_MACHINE: round trips, the documented
// form, broken texts, and the defaults.
#include <gtest/gtest.h>

#include <string>

#include "console/dos/machine.h"

namespace {

void expect_same(const dos::Machine& a, const dos::Machine& b) {
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.dos_path, b.dos_path);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    for (int i = 0; i < dos::kDrives; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.drives[i].mounted, b.drives[i].mounted);
        if (!a.drives[i].mounted) continue;
        EXPECT_EQ(a.drives[i].root, b.drives[i].root);
        EXPECT_EQ(a.drives[i].cwd, b.drives[i].cwd);
        EXPECT_EQ(a.drives[i].readonly, b.drives[i].readonly);
        EXPECT_EQ(a.drives[i].fixed_free, b.drives[i].fixed_free);
    }
}

dos::Drive drive(const std::string& root, const std::string& cwd, bool ro = false, int64_t free = -1) {
    dos::Drive d;
    d.mounted = true;
    d.root = root;
    d.cwd = cwd;
    d.readonly = ro;
    d.fixed_free = free;
    return d;
}

TEST(MachineEncoding, RoundTrips) {
    dos::Machine plain;
    plain.drives[2] = drive("/", "\\");

    dos::Machine full;
    full.drives[0] = drive("/media/floppy disk", "\\", true, 1457664);
    full.drives[2] = drive("/srv/dos,c%d", "\\MOXIL\\my dir");
    full.drives[25] = drive("/tmp/\xc3\xa9t\xc3\xa9", "\\A\\B");
    full.current = 25;
    full.dos_path = "C:\\DOS;C:\\UTIL;A:\\";
    full.year = 2026;
    full.month = 12;
    full.day = 22;

    for (const dos::Machine* m : {&plain, &full}) {
        const std::string text = dos::encode_machine(*m);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find_first_of("\t\n\r"), std::string::npos);
        for (const char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
        dos::Machine back;
        ASSERT_TRUE(dos::decode_machine(text, &back));
        expect_same(back, *m);
    }
}

TEST(MachineEncoding, DocumentedForm) {
    dos::Machine m;
    m.drives[2] = drive("/host/dir", "\\MOXIL");
    m.dos_path = "C:\\DOS;C:\\UTIL";
    m.year = 2026;
    m.month = 12;
    m.day = 22;
    EXPECT_EQ(dos::encode_machine(m), "cur=C date=2026-12-22 path=C:%5CDOS;C:%5CUTIL drive=C,/host/dir,%5CMOXIL,rw,-");
    m.drives[0] = drive("/a b", "\\", true, 512);
    m.current = 0;
    m.year.reset();
    m.dos_path.clear();
    EXPECT_EQ(dos::encode_machine(m), "cur=A drive=A,/a%20b,%5C,ro,512 drive=C,/host/dir,%5CMOXIL,rw,-");
}

TEST(MachineEncoding, BrokenTextLeavesTheMachineAlone) {
    for (const char* text : {
             "cur=1", "cur=CD", "cur=", "cur=D", "noequals", "drive=C,/x,%5C,rw,- drive=C,/y,%5C,rw,-", "date=2026-13-01", "date=2026-02-29", "date=1979-12-31",
             "date=2026-1-01", "date=20261222", "path=%ZZ", "path=%4", "path=%00",
             "drive=C,relative,%5C,rw,-", "drive=C,/x,NOSLASH,rw,-", "drive=C,/x,%5C,rx,-", "drive=C,/x,%5C,rw,abc",
             "drive=C,/x,%5C,rw,-1", "drive=C,/x,%5C,rw", "drive=C,/x,%5C,rw,-,extra", "drive=CC,/x,%5C,rw,-",
             "drive=C,/x,%5C..%5CETC,rw,-", "drive=C,/x,%5CA%5C%5CB,rw,-", "drive=C,/x,%5C,rw,99999999999999999999",
             "cur=D drive=C,/x,%5C,rw,-",
         }) {
        dos::Machine m;
        m.dos_path = "untouched";
        std::string why;
        EXPECT_FALSE(dos::decode_machine(text, &m, &why)) << text;
        EXPECT_EQ(m.dos_path, "untouched") << text;
        // One line that says what is wrong.
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(why.find('\n'), std::string::npos) << text;
    }
}

// Found by fuzzing: a raw NUL was taken into a value, whose encoding ("%00")
// then no longer decoded.
TEST(MachineEncoding, ARawNulIsRefusedLikeAnEscapedOne) {
    using namespace std::string_literals;
    for (const std::string& text : {"path=C:\0X"s, "drive=C,/x\0y,%5C,rw,-"s,
                                    "cur=C date=2026-12-22 path=C:5CMOXIL,$w,05\x0e\0\0\0\0\0\0\00000"s}) {
        dos::Machine m;
        m.dos_path = "untouched";
        EXPECT_FALSE(dos::decode_machine(text, &m)) << text.size();
        EXPECT_EQ(m.dos_path, "untouched");
    }
}

TEST(MachineEncoding, DefaultsAndTolerance) {
    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine("", &m));
    EXPECT_TRUE(m.drives[2].mounted);
    EXPECT_EQ(m.drives[2].root, "/");
    EXPECT_EQ(m.current, 2);

    ASSERT_TRUE(dos::decode_machine("future=1 date=2024-02-29  cur=C", &m));
    EXPECT_EQ(m.drives[2].root, "/");
    EXPECT_EQ(*m.year, 2024);
    EXPECT_EQ(*m.day, 29);

    ASSERT_TRUE(dos::decode_machine("drive=d,/x/,\\data,ro,1000", &m));
    EXPECT_FALSE(m.drives[2].mounted);
    EXPECT_EQ(m.current, 3);
    EXPECT_EQ(m.drives[3].root, "/x");
    EXPECT_EQ(m.drives[3].cwd, "\\data");
    EXPECT_TRUE(m.drives[3].readonly);
    EXPECT_EQ(m.drives[3].fixed_free, 1000);
}

TEST(MachineEncoding, EnvironmentEntryCarriesTheCurrentMachine) {
    const std::string entry = dos::machine_env_entry();
    ASSERT_EQ(entry.rfind("DOSCON_MACHINE=", 0), 0u);
    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine(entry.substr(15), &m));
    expect_same(m, dos::machine());
}

}  // namespace
