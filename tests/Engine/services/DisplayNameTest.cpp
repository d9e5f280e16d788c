// Other players' display names in a ranking: plain, short, printable.

#include "Engine/services/backend/DisplayName.h"

#include <gtest/gtest.h>

namespace {

using Engine::Backend::PlainDisplayName;

// Each row gives raw bytes and the exact bytes expected back. Literals are split after some
// escapes because a hex escape takes in every hex digit that follows: "\x7fb" would be read as one
// escape, not as delete and then "b".
TEST(DisplayNameTest, NamesFromOtherPlayersBecomePlainShortText) {
    const struct {
        const char* name;
        std::string given;
        std::string shown;
    } cases[] = {
        {"plain", "Runner", "Runner"},
        {"accents kept", "Zo\xc3\xab", "Zo\xc3\xab"},
        {"markup brackets", "<color=red>Boss</color>",
         "\xe2\x80\xb9"
         "color=red\xe2\x80\xba"
         "Boss\xe2\x80\xb9/color\xe2\x80\xba"},
        {"line ends and tabs dropped", "a\nb\tc\rd", "abcd"},
        {"delete and C1 controls dropped",
         "a\x7f"
         "b\xc2\x85"
         "c",
         "abc"},
        {"line separator dropped",
         "a\xe2\x80\xa8"
         "b",
         "ab"},
        {"broken UTF-8 dropped",
         "a\xff\xfe"
         "b\xc3",
         "ab"},
        {"overlong form dropped",
         "a\xc0\xaf"
         "b",
         "ab"},
        {"surrogate dropped",
         "a\xed\xa0\x80"
         "b",
         "ab"},
        {"capped at 24 characters", std::string(40, 'x'), std::string(24, 'x')},
        {"lone lead bytes dropped", std::string(30, '\xc3'), ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message, as the bytes alone can be unprintable.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainDisplayName(c.given), c.shown);
    }
    // The cap counts characters, not bytes: 30 two-byte letters are 60 bytes, and 24 of them, 48
    // bytes, must remain.
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "\xc3\xa9";
    std::string capped;
    for (int i = 0; i < 24; ++i)
        capped += "\xc3\xa9";
    EXPECT_EQ(PlainDisplayName(wide), capped);
}

} // namespace
