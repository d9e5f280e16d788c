/*
 * Checks a growable text builder that keeps its characters in Buffer and counts the used ones in
 * Length. Append and ReplaceFormat return the builder, so calls chain, and ToString copies the
 * result out while View reads the buffer directly. Get hands out one shared instance and empties
 * it, so a chain must be finished before the next Get. The last test shows the purpose of this
 * reuse: building a label each frame without touching the heap.
 */
#include "ExternalShared/collections/text/FastString.h"
#include "Engine/HostTestSupport.h"
#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using Vexo::FastString;

namespace {

// Append accepts an object like this and writes what its ToString returns.
struct Named {
    std::string ToString() const { return "named"; }
};

class FastStringTest : public HostTests::HostTest {};

} // namespace

TEST_F(FastStringTest, PlaceholderTable) {
    const std::string longText(30, 'x'); // long enough for the bulk copy
    struct Case {
        const char* name;
        // The calls are stored and run in the loop below. Capturing longText by reference works
        // because it outlives the table.
        std::function<std::string()> format;
        std::string expected;
    };
    // Argument 0 is filled in before argument 1, so a "{1}" brought in by the first is itself
    // replaced by "x". In "{{0}}" the inner mark becomes 0, which leaves "{0}", and that is
    // replaced once more. Only a bare index in braces counts as a mark, so "{0:D3}" stays as it
    // is.
    const Case cases[] = {
        {"numbers in order", [] { return FastString::Format("{0}/{1}", 3, 12); }, "3/12"},
        {"texts out of order", [] { return FastString::Format("{1}{0}{1}", "a", "b"); }, "bab"},
        {"absent placeholder", [] { return FastString::Format("no marks", 5); }, "no marks"},
        {"inserted text searched again", [] { return FastString::Format("{0}", "{1}", "x"); }, "x"},
        {"completed by neighbours", [] { return FastString::Format("{{0}}", 0); }, "0"},
        {"every occurrence", [] { return FastString::Format("{0}+{0}={1}", 7, 14); }, "7+7=14"},
        {"three numbers", [] { return FastString::Format("{2}-{0}", 1, 2, 3); }, "3-1"},
        {"mixed kinds", [] { return FastString::Format("{0} of {1} ({2})", 3, "ten", -4); }, "3 of ten (-4)"},
        {"shorter than a placeholder", [] { return FastString::Format("ab", 1); }, "ab"},
        {"empty replacement", [] { return FastString::Format("[{0}]", ""); }, "[]"},
        {"smallest int", [] { return FastString::Format("{0}", INT_MIN); }, "-2147483648"},
        {"long replacement", [&longText] { return FastString::Format("<{0}>", longText); },
         "<" + longText + ">"},
        {"no specifiers", [] { return FastString::Format("{0:D3}", 5); }, "{0:D3}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(), c.expected) << c.name;
}

TEST_F(FastStringTest, GrowthDoublesAndAlwaysLeavesASpareUnit) {
    FastString three;
    // One unit beyond the text must stay free: three characters fit in 4, but four need 5 and
    // double the buffer to 8.
    three.Append("abc");
    EXPECT_EQ(three.Buffer.size(), 4u);
    FastString four;
    four.Append("abcd");
    EXPECT_EQ(four.Buffer.size(), 8u);

    FastString s;
    s.EnsureCapacity(20); // 4 -> 8 -> 16 -> 32
    EXPECT_EQ(s.Buffer.size(), 32u);
    // 31 characters plus the spare unit fill 32 exactly. The next character needs 33 and doubles
    // the buffer to 64.
    s.Append(std::string(31, 'y'));
    EXPECT_EQ(s.Buffer.size(), 32u);
    s.Append('z');
    EXPECT_EQ(s.Buffer.size(), 64u);
    EXPECT_EQ(s.Length, 32);
    s.Clear();
    EXPECT_EQ(s.Length, 0);
    EXPECT_EQ(s.Buffer.size(), 64u); // never shrinks
}

TEST_F(FastStringTest, AppendsNumbersCharactersAndObjects) {
    FastString& s = FastString::Get();
    s.Append("v").Append(-12).Append('.').Append(0).Append(' ').Append(1.5f).Append(' ').Append(0.25).Append(
        Named());
    EXPECT_EQ(s.ToString(), "v-12.0 1.5 0.25named");
    // INT_MIN has no positive counterpart in 32 bits, so simply negating it before writing the
    // digits would overflow.
    EXPECT_EQ(FastString::Get().Append(INT_MIN).ToString(), "-2147483648");
}

TEST_F(FastStringTest, GetEmptiesTheSharedInstanceButEarlierTextsStay) {
    // ToString returns an independent string, so it survives the next Get. References to the
    // builder do not have that protection, because they all point to the same instance.
    const std::string first = FastString::Get().Append("first").ToString();
    FastString& again = FastString::Get();
    EXPECT_EQ(again.Length, 0);
    EXPECT_EQ(again.Append("second").ToString(), "second");
    EXPECT_EQ(first, "first");
    EXPECT_EQ(&again, &FastString::Get());
}

TEST_F(FastStringTest, TextsFromItsOwnBufferAreCopiedBeforeGrowing) {
    FastString s;
    s.Append("abc");
    // The view points into the buffer that growth replaces. Without a copy taken first, the append
    // would read released memory.
    s.Append(s.View()); // grows past the capacity of 4 while reading itself
    EXPECT_EQ(s.ToString(), "abcabc");
    s.Clear().Append("{0}!");
    // The replacement is the builder's own text, "{0}!", put in place of the mark in front of "!".
    // The mark it brings along is not replaced again, or the call would never end.
    s.ReplaceFormat(0, s.View());
    EXPECT_EQ(s.ToString(), "{0}!!");
}

TEST_F(FastStringTest, NullTextIsANullReferenceError) {
    FastString s;
    // A typed variable makes the call choose the const char* overload.
    const char* missing = nullptr;
    EXPECT_THROW(s.Append(missing), Vexo::NullReferenceError);
    EXPECT_THROW(s.ReplaceFormat(0, missing), Vexo::NullReferenceError);
    EXPECT_EQ(s.Length, 0);
}

TEST_F(FastStringTest, INTERNALSetStringLeavesLengthAlone) {
    FastString s;
    s.Append("hello");
    // Overwrites one character at index 0. Length is not touched, so the rest of "hello" stays
    // readable.
    s.INTERNAL_SetString("J", 0, 1);
    EXPECT_EQ(s.ToString(), "Jello");
    EXPECT_EQ(s.Length, 5);

    // Out of bounds on either side: an index error that writes nothing.
    s.EnsureCapacity(40); // room for the bulk-copy case
    const int capacity = static_cast<int>(s.Buffer.size());
    const std::string longText(30, 'y');
    struct Case {
        const char* name;
        std::string_view text;
        int start;
        int length;
    };
    // Both rows that run past the buffer do so by one unit: capacity - 2 + 3 and capacity - 29 +
    // 30 equal capacity + 1. The long text takes the bulk-copy path, which needs its own bounds
    // check.
    const Case cases[] = {{"text shorter than length", "ab", 0, 3},
                          {"past the buffer", "abc", capacity - 2, 3},
                          {"bulk copy past the buffer", longText, capacity - 29, 30},
                          {"negative start", "a", -1, 1}};
    for (const Case& c : cases) {
        EXPECT_THROW(s.INTERNAL_SetString(c.text, c.start, c.length), Vexo::IndexOutOfRangeError)
            << c.name;
        EXPECT_EQ(s.ToString(), "Jello") << c.name;
    }
}

TEST_F(FastStringTest, RandomDrawsTwentyCharactersFromDigitsToC) {
    Engine::ScriptedRandomSource source;
    Engine::Random::SetSource(&source);
    for (int v : {0, 9, 10, 16, 19})
        source.PushRange(v, 0, 20);
    // A draw is added to the character '0', so 10 gives ':', 16 gives '@' and 19 gives 'C'. The
    // "#" shows that Random appends after existing text.
    EXPECT_EQ(FastString::Get().Append("#").Random(5).ToString(), "#09:@C");
    EXPECT_EQ(source.Pending(), 0u);
    // The source is a local variable, so the engine must let go of it before the test returns.
    Engine::Random::ResetForTests();
}

TEST_F(FastStringTest, ScoreLabelEveryFrameAllocatesNothingAfterWarmUp) {
    std::string label;
    auto frame = [&label](int score) {
        FastString& s = FastString::Get();
        s.Append("Score: {0} / best {1}").ReplaceFormat(0, score).ReplaceFormat(1, 987654);
        label.assign(s.View());
        return FastString::Format("{0} pts", score); // short enough to need no heap block
    };
    // The nine-digit score makes the builder and the label grow to a size that no later score
    // exceeds. Counting starts only after this call, so these first allocations are left out.
    frame(123456789);
    TestSupport::AllocationScope scope;
    for (int score = 0; score < 1000; score += 7)
        frame(score);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(label, "Score: 994 / best 987654");
}
