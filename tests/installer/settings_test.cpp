// The settings record: four flag bytes set, every other byte carried over.
#include <gtest/gtest.h>

#include "installer/settings_record.h"

namespace installer {
namespace {

TEST(SettingsRecord, SetsTheFourFlagsAndKeepsTheRest) {
    SettingsRecord record;
    // Fills the record with 0x80 to 0xEC, all different and none equal to 1, so a moved byte or a
    // flag left unset shows.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0x80 + i);
    const SettingsRecord before = record;
    set_settings_flags(record);
    for (size_t i = 0; i < record.size(); ++i) {
        const bool flag = i == 100 || i == 101 || i == 103 || i == 107;
        EXPECT_EQ(record[i], flag ? 1 : before[i]) << "offset " << i;
    }
}

// Starts from zeros and sets the flags twice: the second pass must change nothing, as when an
// installation is repeated over existing settings.
TEST(SettingsRecord, FlagsAlreadySetStayTheSame) {
    SettingsRecord record{};
    set_settings_flags(record);
    const SettingsRecord once = record;
    set_settings_flags(record);
    EXPECT_EQ(record, once);
    EXPECT_EQ(kSettingsRecordSize, 109u);
}

}  // namespace
}  // namespace installer
