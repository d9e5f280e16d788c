// What the window shows for the phone's own layers: the advert placeholder, the busy spinner
// and the device dialog, drawn over the game, and the dialog's keys.

#include "AndroidFixture.h"
#include "support/TestOutput.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/AndroidBridge.h"
#include "Engine/platform/BusyIndicator.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "Engine/services/ads/AdNetworks.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalAndroid/desktop/DesktopJava.h"
#include "ExternalAndroid/desktop/DesktopOverlays.h"

#include <filesystem>
#include <string>

namespace {

using Engine::Color32;
using Vexo::Helpers::DesktopNativeDialog;

class DesktopOverlaysTest : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        Vexo::Helpers::DesktopOverlays::Install(*host);
        Vexo::Helpers::DesktopOverlays::Install(*host); // once only
    }
    // Draws a frame and keeps it as a picture to look at.
    const Engine::Texture& Frame(const std::string& name) {
        // No camera clears the screen here: start each frame black, as a cleared game frame.
        host->Draw().ScreenBuffer().Fill({0, 0, 0, 255});
        // The step draws the overlays on top of the fill above. Without that fill, pixels of an
        // earlier frame could stay and the "gone" and "stopped" checks would count them.
        host->Step(0.016f);
        // This is the host's own buffer and not a copy: the next call of Frame fills it again, so
        // anything needed from this picture has to be read before then.
        const Engine::Texture& screen = host->Draw().ScreenBuffer();
        Engine::WritePng(screen, TestSupport::OutputPath("quabb_" + name + ".png"));
        return screen;
    }
    // Pixels of a rectangle that differ from `colour`.
    static int Differing(const Engine::Texture& screen, int x0, int y0, int x1, int y1, Color32 colour) {
        // The upper bounds are exclusive, so 0, 0, Width(), Height() covers the whole picture.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(screen.GetPixel32(x, y) == colour)) ++count;
        return count;
    }
};

TEST_F(DesktopOverlaysTest, NothingShowingDrawsNothing) {
    const Engine::Texture& screen = Frame("overlay_none");
    EXPECT_EQ(Differing(screen, 0, 0, screen.Width(), screen.Height(), {0, 0, 0, 255}), 0);
}

TEST_F(DesktopOverlaysTest, AdvertCoversTheScreenWithItsNetworkAndPlacement) {
    ASSERT_TRUE(Engine::AdNetworks::Of(*host).screen.Begin(
        {"VideoAds", Engine::AdKind::RewardedVideo, "revive", 0.0}));
    const Engine::Texture& screen = Frame("overlay_advert");
    // A pixel five in from the edges already has the advert's colour, so the advert reaches into
    // the corner and is not just a box in the middle.
    EXPECT_EQ(screen.GetPixel32(5, screen.Height() - 5), (Color32{18, 20, 34, 255}));
    // The title's light glyphs in the middle band.
    const int w = screen.Width(), h = screen.Height();
    // The band is 400 by 60, or 24000 pixels, and more than 200 of them must differ from its
    // background. A count keeps the check free of the exact shapes of the letters.
    EXPECT_GT(Differing(screen, w / 2 - 200, h / 2 + 30, w / 2 + 200, h / 2 + 90, {34, 40, 70, 255}), 200);
    Engine::AdNetworks::Of(*host).screen.End();
    const Engine::Texture& after = Frame("overlay_advert_gone");
    EXPECT_EQ(after.GetPixel32(5, after.Height() - 5), (Color32{0, 0, 0, 255}));
}

TEST_F(DesktopOverlaysTest, SpinnerTurnsInTheMiddleAtItsSize) {
    Engine::BusyIndicator& busy = Engine::BusyIndicator::Of(*host);
    busy.Start(Engine::BusyIndicator::Size::Large);
    const Engine::Texture& large = Frame("overlay_spinner_large");
    const int w = large.Width(), h = large.Height();
    // On a black frame each differing pixel in this 100 by 100 box belongs to the spinner. The
    // count is taken now because the next Frame draws over the picture.
    const int lit = Differing(large, w / 2 - 50, h / 2 - 50, w / 2 + 50, h / 2 + 50, {0, 0, 0, 255});
    EXPECT_GT(lit, 500);
    EXPECT_EQ(large.GetPixel32(w / 2, h / 2), (Color32{0, 0, 0, 255})) << "a ring, hollow in the middle";
    // Start is called again without a Stop between: the running spinner has to take the new size.
    busy.Start(Engine::BusyIndicator::Size::Small);
    const Engine::Texture& small = Frame("overlay_spinner_small");
    EXPECT_LT(Differing(small, w / 2 - 50, h / 2 - 50, w / 2 + 50, h / 2 + 50, {0, 0, 0, 255}), lit);
    busy.Stop();
    EXPECT_EQ(Differing(Frame("overlay_spinner_stopped"), 0, 0, w, h, {0, 0, 0, 255}), 0);
}

TEST_F(DesktopOverlaysTest, DialogIsDrawnAndItsKeysAnswerAsTheDeviceWould) {
    // The desktop's Java side is put in place before the helper's calls, so that they have a
    // dialog to reach.
    Vexo::Helpers::DesktopJava::EnsureInstalled(*host);
    Vexo::Helpers::AndroidHelper::NativeDialog_SetCallbackNames("Receiver", "OnButtonPressed");
    Vexo::Helpers::AndroidHelper::NativeDialog_Show("Rate Quabb",
                                                    "If you enjoy the game, please take a moment to rate it.",
                                                    "Rate it now", "No, thanks", "Remind me later");
    const Engine::Texture& screen = Frame("overlay_dialog");
    const int w = screen.Width(), h = screen.Height();
    // The dialog is 620 wide and centred; the point lies 12 pixels inside its left edge. On a
    // screen 640 wide that is x = 10 + 12 = 22.
    EXPECT_EQ(screen.GetPixel32((w - 620) / 2 + 12, h / 2), (Color32{250, 250, 252, 255}))
        << "the dialog's face";
    EXPECT_GT(Differing(screen, w / 2 - 300, h / 2 - 140, w / 2 + 300, h / 2 + 140, {250, 250, 252, 255}),
              1000);

    // The answer goes to the named object, as the device's would.
    class Receiver : public Engine::Behaviour, public Engine::IMessageTarget {
    public:
        // Keeps each answer in order of arrival. The method name is not looked at, so a message
        // under another name would be recorded as well.
        std::vector<std::string> texts;
        bool OnMessage(std::string_view, const std::string& text) override {
            texts.push_back(text);
            return true;
        }
    };
    // The object's name must match the one given to NativeDialog_SetCallbackNames. It is created
    // after the dialog is shown, which is early enough, as it is needed only when the answer is
    // sent.
    Receiver* receiver = Engine::SceneObject::Create("Receiver")->AddComponent<Receiver>();
    Engine::Input::QueueKeyDown(Engine::Key::Digit2);
    // Two frames leave room for the key to reach the dialog and for the answer to reach the
    // object.
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_FALSE(DesktopNativeDialog::Of(*host).Showing());
    // The answer is one less than the digit pressed: key 2 gives "1".
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"1"});

    // Here just one button has a label. Backspace still closes with an answer of its own, "3",
    // which the receiver can tell from the "1" of the button before. The list still holds that
    // first answer.
    Vexo::Helpers::AndroidHelper::NativeDialog_Show("t", "m", "a", "", "");
    Engine::Input::QueueKeyDown(Engine::Key::Backspace);
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_EQ(receiver->texts, (std::vector<std::string>{"1", "3"}));
}

} // namespace
