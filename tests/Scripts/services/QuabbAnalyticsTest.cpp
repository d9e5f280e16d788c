// The game's analytics events: a map's start and a completed map's end, nothing for a map left
// unfinished.

#include "support/GameFixture.h"
#include "support/RecordingAnalytics.h"

#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/services/analytics/GoogleAnalytics.h"
#include "Scripts/services/QuabbAnalytics.h"

namespace {

// Puts a recorder in place of the analytics sender, so a test can read each hit as text from the
// recorder's list.
class QuabbAnalyticsTest : public GameTests::GameFixture {
protected:
    void SetUp() override {
        GameTests::GameFixture::SetUp();
        // This version comes back in the expected hits as av=0.11-a.
        Global::AppVersionString("0.11-a");
        analytics = std::make_shared<TestSupport::RecordingAnalytics>();
        GoogleAnalytics::SetInterface(analytics);
        Quabb::QuabbAnalytics::Init();
    }
    void TearDown() override {
        // The version is global state and would otherwise stay set for tests that run later.
        Global::AppVersionString("");
        GameTests::GameFixture::TearDown();
    }
    std::shared_ptr<TestSupport::RecordingAnalytics> analytics;
};

TEST_F(QuabbAnalyticsTest, LevelEventsBecomeHits) {
    // Appended rather than joined with operator+, where GCC 12 reports a false out-of-bounds copy.
    std::string base(TestSupport::RecordingAnalytics::kEndpoint);
    // Hits are compared as whole strings, so the order of the parameters counts too. Starting map
    // 3 must give this prefix followed by ec=OnLevelStarted&ea=3.
    base += "?v=1&tid=UA-1-2&cid=Guest&an=Quabb&av=0.11-a&t=event&";
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*raise)();
        const char* query; // nullptr: no hit
    } cases[] = {
        {"story map starts", [] { Quabb::EventQueue::NotifyOnLevelStarted(3); }, "ec=OnLevelStarted&ea=3"},
        {"endless run starts", [] { Quabb::EventQueue::NotifyOnLevelStarted(-1); },
         "ec=OnLevelStarted&ea=-1"},
        {"map completed", [] { Quabb::EventQueue::NotifyOnLevelEnded(7, true); }, "ec=OnLevelEnded&ea=7"},
        {"map left unfinished", [] { Quabb::EventQueue::NotifyOnLevelEnded(7, false); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the size check counts only the hit raised here.
        analytics->sent.clear();
        c.raise();
        if (c.query == nullptr) {
            EXPECT_TRUE(analytics->sent.empty());
        } else {
            ASSERT_EQ(analytics->sent.size(), 1u);
            EXPECT_EQ(analytics->sent[0], base + c.query);
        }
    }
}

} // namespace
