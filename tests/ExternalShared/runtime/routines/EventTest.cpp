#include "ExternalShared/runtime/routines/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Event, HandlersRunInOrderOverASnapshot) {
    Vexo::Event<int> event;
    std::string seen;
    int second = 0;
    event.Add([&](int v) {
        seen += "a" + std::to_string(v);
        event.Remove(second); // still runs in this raise
        event.Add([&](int w) { seen += "c" + std::to_string(w); });
    });
    second = event.Add([&](int v) { seen += "b" + std::to_string(v); });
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
