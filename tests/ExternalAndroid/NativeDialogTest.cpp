// The native dialog's road on a desktop: the manager hands the dialog to the Android client,
// which shows it through the Java class; the answer comes back as a message to the receiver
// object and reaches the callback of the dialog opened last.

#include "AndroidFixture.h"

#include "Engine/platform/AndroidBridge.h"
#include "ExternalAndroid/desktop/DesktopJava.h"
#include "ExternalAndroid/dialogs/NativeDialogAndroidCallbackReceiver.h"
#include "ExternalAndroid/dialogs/NativeDialogAndroidClient.h"
#include "ExternalShared/services/dialogs/NativeDialogManager.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Engine::AndroidBridge;
using Engine::JavaCall;
using Vexo::Helpers::DesktopJava;
using Vexo::Helpers::DesktopNativeDialog;

class NativeDialogTest : public AndroidFixture {
protected:
    // Registration lasts only as long as the host: the last test replaces the host and finds no
    // factory. So it has to be repeated for each test, after the base class has done its own
    // setup.
    void SetUp() override {
        AndroidFixture::SetUp();
        NativeDialogAndroidClient::RegisterInterface();
    }

    // Opens a dialog whose answers land in `answers`.
    void Open(const std::string& title, std::vector<NativeDialogResult>& answers) {
        // The callback captures the vector by reference, so the vector must outlive the last frame
        // that can still deliver an answer.
        NativeDialogManager::CreateNativeDialog(title, "message", "one", "two", "three",
                                                [&answers](NativeDialogResult r) { answers.push_back(r); });
    }

    // What the Java side sends back.
    static void Answer(const std::string& text) {
        // The answer is addressed by the same two names that the client passes to Java in
        // SetCallbackNames, so a change to either name shows up here as a lost answer.
        AndroidBridge::Current().SendToObject(NativeDialogAndroidCallbackReceiver::ObjectName,
                                              NativeDialogAndroidCallbackReceiver::MethodName, text);
    }
};

TEST_F(NativeDialogTest, ShowsThroughTheJavaClassWithTheReceiverNamed) {
    std::vector<NativeDialogResult> answers;
    Open("title", answers);
    // Comparing the whole vector also fixes the order: the callback names must be known to Java
    // before Show can lead to an answer.
    EXPECT_EQ(AndroidBridge::Current().Calls(),
              (std::vector<JavaCall>{
                  {DesktopJava::NativeDialogClass,
                   "SetCallbackNames",
                   {"NativeDialogAndroidCallbackReceiver", "OnButtonPressed"}},
                  {DesktopJava::NativeDialogClass, "Show", {"title", "message", "one", "two", "three"}}}));
    const std::optional<DesktopNativeDialog::Shown>& shown = DesktopNativeDialog::Current().Showing();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->button3, "three");

    // The receiver is made once and kept.
    Open("again", answers);
    // The first Open made two calls and the second adds one Show, which gives 3. A receiver made
    // anew would send its names again and give 4.
    EXPECT_EQ(AndroidBridge::Current().Calls().size(), 3u);
}

// Cancel alone does not tell a real cancel from an unreadable answer, so logged records which of
// the two a case is: "3" is a silent cancel, while "7" is a cancel with a log line.
struct AnswerCase {
    const char* text;
    NativeDialogResult expected;
    bool logged;
};

// Test names in the output, not the bytes of the case.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class AnswerTableTest : public NativeDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTableTest, InjectedAnswerReachesTheCallbackOnTheMainThreadLater) {
    const AnswerCase& c = GetParam();
    std::vector<NativeDialogResult> answers;
    Open("title", answers);
    Answer(c.text);
    EXPECT_TRUE(answers.empty()) << "answers arrive at the end of a frame";
    Steps(1);
    // Comparing with a one-item vector also proves that the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<NativeDialogResult>{c.expected});
    // The cases that expect no log line hold only if no such line is left over from an earlier
    // case.
    EXPECT_EQ(Engine::Log::Contains("counts as a cancel"), c.logged);
}

// Answers count from zero, so "0" is Button1 and "3" is Cancel. The whole text has to be a number
// in that range: "1x" and " 1" would both read as 1 under a lenient parse, yet they must cancel.
INSTANTIATE_TEST_SUITE_P(DeviceTexts, AnswerTableTest,
                         ::testing::Values(AnswerCase{"0", NativeDialogResult::Button1, false},
                                           AnswerCase{"1", NativeDialogResult::Button2, false},
                                           AnswerCase{"2", NativeDialogResult::Button3, false},
                                           AnswerCase{"3", NativeDialogResult::Cancel, false},
                                           AnswerCase{"7", NativeDialogResult::Cancel, true},
                                           AnswerCase{"x", NativeDialogResult::Cancel, true},
                                           AnswerCase{"-1", NativeDialogResult::Cancel, true},
                                           AnswerCase{"1x", NativeDialogResult::Cancel, true},
                                           AnswerCase{" 1", NativeDialogResult::Cancel, true},
                                           AnswerCase{"", NativeDialogResult::Cancel, true}));

TEST_F(NativeDialogTest, TwoDialogsBackToBackTheAnswerGoesToTheSecond) {
    std::vector<NativeDialogResult> first;
    std::vector<NativeDialogResult> second;
    Open("first", first);
    Open("second", second);
    // Both answers are sent before the frame runs. The first takes the callback of the second
    // dialog, since opening that dialog replaced the callback of the first one.
    Answer("1");
    Answer("2"); // a repeated answer finds nothing waiting
    Steps(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<NativeDialogResult>{NativeDialogResult::Button2});
}

TEST_F(NativeDialogTest, PressingTheDesktopDialogAnswersLikeTheDevice) {
    std::vector<NativeDialogResult> answers;
    Open("title", answers);
    // The index counts from zero, so 2 is the third button. The dialog disappears at once, while
    // its answer still waits for the frame.
    DesktopNativeDialog::Current().Press(2);
    EXPECT_FALSE(DesktopNativeDialog::Current().Showing());
    Steps(1);
    EXPECT_EQ(answers, std::vector<NativeDialogResult>{NativeDialogResult::Button3});
}

TEST_F(NativeDialogTest, TheFirstFactoryStaysAndWithoutOneNothingIsShown) {
    const std::shared_ptr<INativeDialogFactory> installed = NativeDialogManager::Factory();
    NativeDialogAndroidClient::RegisterInterface();
    // Neither a repeated registration nor an explicit SetFactory may replace the installed
    // factory; the next check compares the pointers.
    NativeDialogManager::SetFactory(std::make_shared<NativeDialogAndroidClient>());
    EXPECT_EQ(NativeDialogManager::Factory(), installed);

    // The next game starts with no factory.
    host.reset();
    host = std::make_unique<Engine::Host>();
    std::vector<NativeDialogResult> answers;
    Open("title", answers);
    Answer("0");
    Steps(1);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(DesktopNativeDialog::Current().Showing());
}

} // namespace
