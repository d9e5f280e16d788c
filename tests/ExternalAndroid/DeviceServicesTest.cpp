// The back key, the texture loader's calls, and the small device services as a desktop
// answers them.

#include "AndroidFixture.h"

#include "Engine/objects/Find.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/AndroidBridge.h"
#include "Engine/platform/BusyIndicator.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalAndroid/AndroidExtensions.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalAndroid/desktop/DesktopJava.h"
#include "ExternalAndroid/devices/HandheldManager.h"
#include "ExternalAndroid/devices/PushManager.h"
#include "ExternalAndroid/input/AndroidInputChecker.h"
#include "ExternalAndroid/input/AndroidInputProxy.h"

#include <string>
#include <vector>

namespace {

using Engine::JavaCall;
using Vexo::Helpers::AndroidHelper;
using Vexo::Helpers::DesktopJava;

using BackKeyTest = AndroidFixture;

TEST_F(BackKeyTest, EscapeCallsTheHandlerOnceInTheFrameItWentDown) {
    AndroidInputProxy::InitializePlugin();
    // InitializePlugin has made the object and its checker by itself; nothing in the test adds
    // them.
    AndroidInputChecker* checker = Engine::FindComponent<AndroidInputChecker>();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->Owner().Name(), "AndroidInputChecker");
    // The checker lives in the scene that outlasts loads, so the back key goes on working after a
    // change of scene.
    EXPECT_EQ(checker->Owner().GetScene(), Engine::Scenes::KeptAcrossLoads());

    int presses = 0;
    AndroidInputChecker::OnBackButtonPressed() = [&presses] { ++presses; };
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    // The second frame has no new press. A count of 1 after it shows that the handler runs when
    // the key goes down and not again on a later frame.
    Steps(1);
    Steps(1);
    EXPECT_EQ(presses, 1);

    checker->SetEnabled(false);
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Steps(1);
    EXPECT_EQ(presses, 1) << "a disabled checker has no job";
    checker->SetEnabled(true);
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Steps(1);
    // Three presses were queued but only two count: the one made while the checker was disabled is
    // spent in its own frame and is not made up for on enabling.
    EXPECT_EQ(presses, 2);
}

TEST_F(BackKeyTest, NothingHappensWhileNoHandlerIsSet) {
    AndroidInputProxy::InitializePlugin();
    // Start-up may have logged something; clearing here ties the empty log below to the key press.
    Engine::Log::ClearCaptured();
    Engine::Input::QueueKeyDown(Engine::Key::Escape);
    Steps(1);
    EXPECT_FALSE(host->QuitRequested()) << "the back key alone never quits";
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Engine::Log::Captured().empty()) << Engine::Log::Captured().front().message;

    // The unhandled press is not kept for a handler set later.
    int presses = 0;
    AndroidInputChecker::OnBackButtonPressed() = [&presses] { ++presses; };
    Steps(2);
    EXPECT_EQ(presses, 0);
}

using BridgeCallsTest = AndroidFixture;

TEST_F(BridgeCallsTest, TextureCallsGoToTheLoaderClassWithTheirTextsInOrder) {
    AndroidHelper::Extension_SetTextureCallbackNames("Loader", "OnNotify", "OnAttach");
    AndroidHelper::Extension_AsyncLoadTexture("id-1", "/maps/a.png");
    // The four numbers travel as one text. The helper does not split it; the recorded call below
    // has a single argument.
    AndroidHelper::Extension_AttachTexture("5;7;64;32");
    AndroidHelper::Extension_CleanUpTexture("id-1");
    // The bridge keeps each call as class, method and list of texts, so one comparison covers the
    // target, the arguments and the order of all four calls.
    EXPECT_EQ(
        Engine::AndroidBridge::Current().Calls(),
        (std::vector<JavaCall>{
            {DesktopJava::FastTextureClass, "SetTextureCallbackNames", {"Loader", "OnNotify", "OnAttach"}},
            {DesktopJava::FastTextureClass, "AsyncLoadTexture", {"id-1", "/maps/a.png"}},
            {DesktopJava::FastTextureClass, "AttachTexture", {"5;7;64;32"}},
            {DesktopJava::FastTextureClass, "CleanUpTexture", {"id-1"}}}));
    EXPECT_EQ(AndroidHelper::Activity(), DesktopJava::DesktopActivity);
}

using DeviceStubTest = AndroidFixture;

TEST_F(DeviceStubTest, ServicesAnswerAsADesktop) {
    // These four calls have no result to look at: the test asks that they can be made on a desktop
    // in this order. The factory then has an empty token and no notification at 0.
    PushManager::Init();
    PushManager::Initialize();
    PushManager::ScheduleLocalNotification("h", "b", 10.0, 1);
    PushManager::ClearLocalNotifications();
    EXPECT_TRUE(PushManager::Factory().Token().empty());
    EXPECT_FALSE(PushManager::Factory().GetLocalNotification(0));

    Engine::BusyIndicator& spinner = Engine::BusyIndicator::Current();
    HandheldManager::StartIndicator();
    EXPECT_TRUE(spinner.Spinning());
    // StartIndicator takes no size, so Small is the one it picks itself.
    EXPECT_EQ(spinner.CurrentSize(), Engine::BusyIndicator::Size::Small);
    HandheldManager::StopIndicator();
    EXPECT_FALSE(spinner.Spinning());
}

TEST(AndroidExtensionsTest, VersionNumberDropsTheLastPart) {
    struct Case {
        const char* id;
        const char* expected;
    };
    for (const Case c : {Case{"1.2.3.45", "1.2.3"}, Case{"7", ""}, Case{"", ""}, Case{"1.", "1"},
                         Case{".5", ""}, Case{"0.11.2", "0.11"}}) {
        EXPECT_EQ(AndroidExtensions::GetVersionNumberFromBuildID(c.id), c.expected) << c.id;
    }
}

} // namespace
