// Drive letters as every program and the machine's encoding read them.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "console/dos/drive_letter.h"

namespace {

// Pins how letters become drive numbers counted from 0, first for single characters, then for
// whole words with or without a colon. The refused characters include the ASCII neighbours of both
// letter ranges and a byte above 0x7F.
TEST(DriveLetter, LettersInEitherCaseAndNothingElse) {
    const struct {
        char c;
        std::optional<int> drive;
    } cases[] = {{'A', 0}, {'a', 0}, {'C', 2}, {'c', 2}, {'Z', 25}, {'z', 25},
                 {'@', std::nullopt}, {'[', std::nullopt}, {'`', std::nullopt}, {'{', std::nullopt},
                 {'1', std::nullopt}, {':', std::nullopt}, {'\xC3', std::nullopt}, {'\0', std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(dos::drive_of_letter(c.c), c.drive) << int(c.c);
}

TEST(DriveLetter, WordsAndDriveParts) {
    const struct {
        std::string_view word;
        std::optional<int> drive;
    } words[] = {{"C", 2}, {"c:", 2}, {"A:", 0}, {"", std::nullopt}, {":", std::nullopt},
                 {"1:", std::nullopt}, {"CD", std::nullopt}, {"C::", std::nullopt}, {"C:\\", std::nullopt}};
    // A word has to be the letter alone or the letter and one colon; anything after that makes it
    // no drive.
    for (const auto& w : words) EXPECT_EQ(dos::drive_of_word(w.word), w.drive) << w.word;
    // has_drive_part asks about form only, a colon as the second character, so it can be true
    // where no drive results.
    EXPECT_TRUE(dos::has_drive_part("C:\\DOS"));
    EXPECT_TRUE(dos::has_drive_part("1:X"));  // a drive part that names no drive
    EXPECT_FALSE(dos::has_drive_part("C"));
    EXPECT_FALSE(dos::has_drive_part("\\C:"));
}

}  // namespace
