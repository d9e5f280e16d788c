// The shared flags of a running map and the shared scratch lists.

#include "Scripts/app/GameState.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "Scripts/app/Common.h"
#include "Scripts/events/EventQueue.h"

#include <gtest/gtest.h>

namespace {

using Quabb::EventQueue;
using Quabb::GameState;

// Records events as words in order of arrival, so one string comparison checks their kind, value,
// number and order.
class Flags : public Quabb::IOnGamePausedListener, public Quabb::IHighlightChangedListener {
public:
    std::string seen;
    void OnGamePaused(bool val) override { seen += val ? "paused " : "resumed "; }
    void OnHighlightChanged(bool can) override { seen += can ? "highlight " : "no-highlight "; }
};

// A new game: its flags at their start values and its event lists empty.
class GameStateTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The listeners are added only after the base set-up has started the game whose event lists
    // they join. The lists keep the address of flags, which is a member so that it lasts as long
    // as the test.
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        EventQueue::OnGamePausedListeners().Add(&flags);
        EventQueue::HighlightChangedListeners().Add(&flags);
    }
    Flags flags;
};

// The same name reads without an argument and writes with one. Writes are not compared with the
// old value, so setting true twice raises two events.
TEST_F(GameStateTest, AccessorsRaiseTheirEventOnEveryWrite) {
    GameState::IsPaused(true);
    GameState::IsPaused(true);
    GameState::hasHighlight(false);
    EXPECT_EQ(flags.seen, "paused paused no-highlight ");
    EXPECT_TRUE(GameState::IsPaused());
}

// Reset goes back to false for the state of one visit to a map, but the last finished level and
// the cheat flag outlive it.
TEST_F(GameStateTest, ResetClearsOneVisitAndKeepsTheRest) {
    GameState::LastFinishedLevel = 7;
    GameState::CheatMode = true;
    GameState::IsInGame = GameState::IsEndlessMode = GameState::IsPauseMode = true;
    GameState::IsFirstDeath = GameState::IsFromVideo = true;
    GameState::Reset();
    // Neither value was set in this test, yet both events arrive, pause first, so listeners can
    // rely on Reset to bring them up to date.
    EXPECT_EQ(flags.seen, "resumed no-highlight ") << "raised even when already false";
    EXPECT_FALSE(GameState::IsInGame || GameState::IsEndlessMode || GameState::IsPauseMode ||
                 GameState::IsFirstDeath || GameState::IsFromVideo || GameState::IsPaused() ||
                 GameState::hasHighlight());
    EXPECT_EQ(GameState::LastFinishedLevel, 7);
    EXPECT_TRUE(GameState::CheatMode);
}

// Copy returns the one shared buffer, so a result is valid only until the next call. The Spider
// put in beforehand must be gone, which shows that the buffer is emptied before it is filled.
TEST_F(GameStateTest, CopyRefillsTheSharedFormsBuffer) {
    BufferedList<Quabb::PlayerForms> forms;
    forms.Add(Quabb::PlayerForms::Fish);
    forms.Add(Quabb::PlayerForms::Mole);
    Quabb::Common::FormsBuffer().Add(Quabb::PlayerForms::Spider);
    BufferedList<Quabb::PlayerForms>& copy = Quabb::Common::Copy(forms);
    EXPECT_EQ(&copy, &Quabb::Common::FormsBuffer());
    ASSERT_EQ(copy.Length, 2);
    EXPECT_EQ(copy.Buffer[1], Quabb::PlayerForms::Mole);
    // Source and target are the same list here; clearing the target first without a check would
    // lose both entries.
    EXPECT_EQ(Quabb::Common::Copy(copy).Length, 2) << "copying the buffer onto itself keeps it";
    // 512 is 1 << 9, a mask with only bit 9 set.
    EXPECT_EQ(Quabb::Layers::PLATFORM_LAYERMASK, 512);
}

} // namespace
