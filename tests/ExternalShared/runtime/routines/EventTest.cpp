#include "ExternalShared/runtime/routines/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Event, HandlersRunInOrderOverASnapshot) {
    Vexo::Event<int> event;
    std::string seen;
    const auto note = [&](char name, int value) {
        seen += name;
        seen += std::to_string(value);
    };
    int second = 0;
    event.Add([&](int v) {
        note('a', v);
        event.Remove(second); // still runs in this raise
        event.Add([&](int w) { note('c', w); });
    });
    second = event.Add([&](int v) { note('b', v); });
    EXPECT_EQ(event.Add(nullptr), 0);
    event.Invoke(1);
    EXPECT_EQ(seen, "a1b1");
    seen.clear();
    event.Invoke(2);
    EXPECT_EQ(seen, "a2c2"); // the handler added in the first raise; the one added now waits
    event.Remove(12345);     // unknown: ignored
    event.Clear();
    EXPECT_FALSE(event.HasHandlers());
    event.Invoke(3);
}

} // namespace
