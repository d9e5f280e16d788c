// The debug tools: the console's game variables and their hooks, the refresh when the console
// opens, the key that opens it, the test overlay, and the profilers' arithmetic.

#include "Engine/HostTestSupport.h"
#include "support/GameFixture.h"
#include "support/TestOutput.h"

#include "Engine/input/Input.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/services/console/DebugConsole.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/services/debug/DebugUI.h"
#include "ExternalShared/services/debug/Profilers.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/debug/LunarConsoleExtension.h"
#include "Scripts/services/debug/Variables.h"

#include <filesystem>
#include <string>

namespace {

using Engine::ConsoleVariable;
using Engine::DebugConsole;

// Enters each text into a fresh variable. Accepted text is stored in the type's own spelling, so
// "false" becomes "False"; refused text leaves the start value and calls no hook. Refused are
// trailing characters ("12x"), empty text, a number beyond 32 bits (99999999999) and "nan",
// although float parsers usually read that.
TEST(ConsoleVariableTest, EnteredTextMustReadAsTheVariablesType) {
    const struct {
        ConsoleVariable::Type type;
        const char* entered;
        bool accepted;
        const char* shown;
    } cases[] = {
        {ConsoleVariable::Type::Bool, "True", true, "True"},
        {ConsoleVariable::Type::Bool, "false", true, "False"},
        {ConsoleVariable::Type::Bool, "yes", false, "False"},
        {ConsoleVariable::Type::Int, "150", true, "150"},
        {ConsoleVariable::Type::Int, "-7", true, "-7"},
        {ConsoleVariable::Type::Int, "12x", false, "0"},
        {ConsoleVariable::Type::Int, "", false, "0"},
        {ConsoleVariable::Type::Int, "99999999999", false, "0"},
        {ConsoleVariable::Type::Float, "0.5", true, "0.5"},
        {ConsoleVariable::Type::Float, "nan", false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        // The start value is also what a refused row must still show.
        ConsoleVariable variable("v", c.type, c.type == ConsoleVariable::Type::Bool ? "False" : "0");
        int hooks = 0;
        variable.AddChangeHook([&hooks](const ConsoleVariable&) { ++hooks; });
        EXPECT_EQ(variable.Enter(c.entered), c.accepted);
        EXPECT_EQ(variable.Text(), c.shown);
        // "false" is entered over "False" and must still call the hook: hooks follow an accepted
        // entry, not a difference in value.
        EXPECT_EQ(hooks, c.accepted ? 1 : 0);
    }
}

// The profilers belong to the running game.
using ProfilerTest = HostTests::HostTest;

// Measure continues the stopwatch where it stopped, so two spans of 10 read 10 and then 20. The
// statistics are taken over those readings: total 10 + 20 = 30, average 30 / 2 = 15.
TEST_F(ProfilerTest, MeasuresAddUpOnTheSameStopwatch) {
    // Static, so that the clock lambda can read it without a capture.
    static std::int64_t now = 0;
    Debugging::Stopwatch::SetClockForTests([] { return now; });
    Debugging::SWProfiler profiler;
    profiler.Measure([] { now += 10; });
    EXPECT_EQ(profiler.Last, 10);
    profiler.Measure([] { now += 10; });
    EXPECT_EQ(profiler.Last, 20);
    EXPECT_EQ(profiler.Min, 10);
    EXPECT_EQ(profiler.Max, 20);
    EXPECT_EQ(profiler.Total, 30);
    EXPECT_EQ(profiler.TotalFrames, 2);
    EXPECT_FLOAT_EQ(profiler.Avg, 15.0f);
    EXPECT_EQ(profiler.ToString(), "Last: 20 | Min: 10 | Max: 20 | AVG: 15.000000 | Total: 30 | Frames: 2");
    // Start clears the stopwatch where Measure does not: continuing would give 24, not 4.
    profiler.Start();
    now += 4;
    profiler.Stop();
    EXPECT_EQ(profiler.Last, 4) << "a start begins from zero";
    // The clock is shared by all stopwatches, so the test one must not outlive this test.
    Debugging::Stopwatch::SetClockForTests(nullptr);
}

// In milliseconds: the parent starts at 0, the child at 5 and again at 5, the child's stops come
// at 8 and 10, and the parent's at 11. The child therefore has 10 - 5 = 5, the parent 11 in all
// and 11 - 5 = 6 of its own.
TEST_F(ProfilerTest, NestedStartsCountCallsAndParentsKeepTheirOwnTime) {
    static std::int64_t now = 0;
    Debugging::Stopwatch::SetClockForTests([] { return now; });
    const std::int64_t ms = Debugging::Stopwatch::TicksPerMillisecond;
    Debugging::StopwatchProfiler* parent = Debugging::ProfilerFactory::GetAndStartProfiler("parent");
    now += 5 * ms;
    Debugging::StopwatchProfiler* child = Debugging::ProfilerFactory::GetAndStartProfiler("child");
    Debugging::ProfilerFactory::GetAndStartProfiler("child"); // nested: one more call, one span
    now += 3 * ms;
    // This stop only closes the nested start. If it ended the span, the child would read 3 and not
    // 5.
    Debugging::ProfilerFactory::StopProfiler("child");
    now += 2 * ms;
    Debugging::ProfilerFactory::StopProfiler("child");
    now += 1 * ms;
    // Without a name it stops the profiler still running, here the parent.
    Debugging::ProfilerFactory::StopProfiler();
    EXPECT_EQ(child->NumberOfCalls(), 2);
    EXPECT_DOUBLE_EQ(child->ElapsedMilliseconds(), 5.0);
    EXPECT_DOUBLE_EQ(parent->ElapsedMilliseconds(), 11.0);
    EXPECT_DOUBLE_EQ(parent->ElapsedMillisecondsSelf(), 6.0);

    const auto reports = Debugging::ProfilerFactory::DumpProfilerInfo(0.0, true);
    ASSERT_EQ(reports.size(), 2u);
    // The child's 5 ms come before the parent's 11, although the parent was started first.
    EXPECT_EQ(reports[0].name, "child") << "least total time first";
    EXPECT_EQ(reports[1].name, "parent");
    EXPECT_EQ(parent->NumberOfCalls(), 0) << "reset after the report";

    Debugging::ProfilerFactory::DoNotProfile = true;
    // Even a name that was profiled before gives null while the flag is set, so callers have to
    // check the pointer.
    EXPECT_EQ(Debugging::ProfilerFactory::GetProfiler("parent"), nullptr);
    Debugging::Stopwatch::SetClockForTests(nullptr);
}

// Gives the tests a game with its controller in place, which the console's variables read and
// change.
class DebugConsoleTest : public GameTests::GameFixture {
protected:
    void SetUp() override {
        GameTests::GameFixture::SetUp();
        Quabb::AppController::RegisterTemplate();
        // The result is dropped; the call is made so that the controller exists before a test
        // begins.
        Quabb::AppController::Instance();
    }
};

// Works the console by keys alone. A queued key takes effect in the next step, so one step follows
// each key.
TEST_F(DebugConsoleTest, TabOpensAndClosesTheConsoleAndOpeningTellsItsHooks) {
    DebugConsole& console = DebugConsole::Of(*host);
    console.Register("Speed", ConsoleVariable::Type::Int, "3");
    console.Register("Switch", ConsoleVariable::Type::Bool, "False");
    int opened = 0;
    console.AddOpenedHook([&opened] { ++opened; });
    Engine::Input::QueueKeyDown(Engine::Key::Tab);
    host->Step(0.016f);
    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(opened, 1);
    // The variable registered first is the selected one, and Right raises a number by one: 3
    // becomes 4.
    Engine::Input::QueueKeyDown(Engine::Key::Right);
    host->Step(0.016f);
    EXPECT_EQ(console.Find("Speed")->Text(), "4");
    Engine::Input::QueueKeyDown(Engine::Key::Down);
    host->Step(0.016f);
    // Down has moved the selection to the switch. A Bool has two values, so Left turns False into
    // True.
    Engine::Input::QueueKeyDown(Engine::Key::Left);
    host->Step(0.016f);
    EXPECT_EQ(console.Find("Switch")->Text(), "True");
    // Its panel at the top left of the screen, over whatever the game drew.
    const Engine::Texture& screen = host->Draw().ScreenBuffer();
    // The picture is for looking at; the check below reads the buffer itself.
    Engine::WritePng(screen, TestSupport::OutputPath("quabb_debug_console.png"));
    // Rows count from the bottom, so Height() - 21 lies 21 rows below the top edge: row 699 on a
    // screen 720 high.
    EXPECT_EQ(screen.GetPixel32(21, screen.Height() - 21), (Engine::Color32{120, 200, 255, 255}))
        << "its frame";
    Engine::Input::QueueKeyDown(Engine::Key::Tab);
    host->Step(0.016f);
    EXPECT_FALSE(console.IsOpen());
}

#if QUABB_DEBUG_TOOLS

// Enters text at the console and checks the game's own state, not the variable's text, so a hook
// that only logs would fail.
TEST_F(DebugConsoleTest, GameVariablesChangeTheGameAndSayWhat) {
    Quabb::LunarConsoleExtension::RegisterActions();
    DebugConsole& console = DebugConsole::Of(*host);
    const struct {
        const char* variable;
        const char* entered;
        const char* logged;
        // Plain function pointers are enough, since the lambdas capture nothing and read global
        // state.
        bool (*holds)();
    } cases[] = {
        {Quabb::Variables::CheatMode, "True", "Cheat mode changed: True",
         [] { return Quabb::GameState::CheatMode; }},
        {Quabb::Variables::TimeTillNextAds, "45", "TimeTillNextAd changed: 45",
         [] { return Quabb::AppController::Instance()->TimeTillNextAd == 45; }},
        {Quabb::Variables::DifficultyBalancer, "150", "DifficultyBalancer changed: 150",
         [] { return Quabb::QuabbDataController::DifficultyBalancer() == 100; }},
        {Quabb::Variables::DifficultyBalancer, "-5", "DifficultyBalancer changed: -5",
         [] { return Quabb::QuabbDataController::DifficultyBalancer() == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        // The two balancer rows write similar lines; clearing first means the line found belongs
        // to this entry.
        Engine::Log::ClearCaptured();
        ASSERT_NE(console.Find(c.variable), nullptr);
        ASSERT_TRUE(console.Find(c.variable)->Enter(c.entered));
        // The balancer is held within 0 to 100: 150 gives 100 and -5 gives 0, while the log line
        // repeats the number as entered.
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(Engine::Log::Contains(c.logged));
    }
    EXPECT_FALSE(console.Find(Quabb::Variables::DifficultyBalancer)->Enter("lots"));
    // The last row left 0, and the refused text must not move it.
    EXPECT_EQ(Quabb::QuabbDataController::DifficultyBalancer(), 0);
}

// Changes the game behind the console's back. The variables keep their old text until the console
// is opened, and opening copies the live values in.
TEST_F(DebugConsoleTest, OpeningTheConsoleShowsTheLiveValues) {
    Quabb::LunarConsoleExtension::RegisterActions();
    DebugConsole& console = DebugConsole::Of(*host);
    EXPECT_EQ(console.Find(Quabb::Variables::TimeTillNextAds)->Text(), "300");
    Quabb::QuabbDataController::DifficultyBalancer(40);
    Quabb::GameState::CheatMode = true;
    Quabb::AppController::Instance()->TimeTillNextAd = 7;
    int hooks = 0;
    console.Find(Quabb::Variables::DifficultyBalancer)->AddChangeHook([&hooks](const ConsoleVariable&) {
        ++hooks;
    });
    console.Open();
    EXPECT_EQ(console.Find(Quabb::Variables::DifficultyBalancer)->Text(), "40");
    EXPECT_EQ(console.Find(Quabb::Variables::CheatMode)->Text(), "True");
    EXPECT_EQ(console.Find(Quabb::Variables::TimeTillNextAds)->Text(), "7");
    // The refresh must not go through Enter: that would call the hooks, and they would write the
    // shown value back into the game.
    EXPECT_EQ(hooks, 0) << "showing a value is no entry";
    EXPECT_TRUE(console.ActionNames().empty()) << "the game's actions are not offered";
}

// Initialising twice must leave one overlay, which the count of two buttons proves; a second build
// would add its own.
TEST_F(DebugConsoleTest, TestOverlayHasTwoButtonsThatSayHello) {
    Debugging::DebugUI::Initialize();
    Debugging::DebugUI::Initialize();
    Debugging::DebugUI* ui = Debugging::DebugUI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->MainGO.Get(), nullptr);
    // The overlay lives in the scene kept across loads, so changing scenes does not remove it.
    EXPECT_EQ(ui->MainGO->GetScene(), Engine::Scenes::KeptAcrossLoads());
    EXPECT_EQ(ui->Canvas->SortOrder(), Debugging::DebugUI::SortOrder);
    const std::vector<Engine::PushButton*> buttons =
        ui->MainGO->GetComponentsInChildren<Engine::PushButton>();
    ASSERT_EQ(buttons.size(), 2u) << "made once";
    Engine::Log::ClearCaptured();
    buttons[0]->Press();
    EXPECT_TRUE(Engine::Log::Contains("HelloWorld"));
    ui->Hide();
    // Hiding switches the object off and keeps it, so Show can bring the same buttons back.
    EXPECT_FALSE(ui->MainGO->OwnActive());
    ui->Show();
    EXPECT_TRUE(ui->MainGO->OwnActive());
}

#endif

} // namespace
