// The options panel opened on its own: the volume texts, every choice written to the record
// (and the volumes heard at once), the accessory toggle, the remembered page and its close.

#include "Engine/ui/Label.h"
#include "Engine/ui/ValueSlider.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/BasePanelGUI.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/menu/MainMenuPlayer.h"
#include "Scripts/screens/menu/MenuFigure.h"
#include "Scripts/screens/options/ImageSelectors.h"
#include "Scripts/screens/options/OptionsFragments.h"
#include "Scripts/screens/options/OptionsGUI.h"
#include "Scripts/screens/options/OptionsSlider.h"
#include "Scripts/screens/options/ScrollableHeaderGUI.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace GameTests {
namespace {

using Quabb::QuabbDataController;
using Quabb::UI::OptionsGUI;
using Quabb::UI::OptionsSlider;

// Records the body index events raised during its own lifetime, in order. Where a test creates it
// decides what is counted: events from before that point are left out.
class BodyCount : public Quabb::IBodyIndexListener {
public:
    std::vector<int> seen;
    BodyCount() { Quabb::EventQueue::BodyIndexListeners().Add(this); }
    ~BodyCount() override { Quabb::EventQueue::BodyIndexListeners().Remove(this); }
    void OnBodyIndexChanged(int to) override { seen.push_back(to); }
};

// Opens the real panel through the panel manager. Pages are reached by their place in `Fragments`:
// 0 settings, 1 skin, 2 accessories, 3 background.
class OptionsPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // This is static and outlives the panel, so without the reset a page remembered by one
        // test would be the first page of the next.
        OptionsGUI::LastSelectedIndex = 0;
        // The audio manager hears the record's volume events through the app controller.
        Quabb::AppController::Initialize();
        // Three accessories in shop order 0, 1, 2 with ids that are not their slots.
        auto db = Quabb::ColorDatabase::Instance();
        // A fatal failure in `SetUp` makes the test framework skip the test body, so no test runs
        // on a missing database.
        ASSERT_TRUE(db);
        // Starts a new list, so the selector's count of 3 depends on nothing that was in the
        // database before.
        db->Accessories.emplace();
        for (int slot = 0; slot < 3; ++slot) {
            auto item = Quabb::AccessoryItem::CreateNew();
            item->ID = 10 + slot;
            // The order runs against the list: ids 10, 11 and 12 get shop orders 2, 1 and 0, so
            // the page shows them as 12, 11, 10. A mix-up of id, list position and slot therefore
            // gives a wrong number.
            item->ShopOrder = 2 - slot;
            db->Accessories->push_back(item);
        }
    }
    OptionsGUI& Open() {
        OptionsGUI* options = OptionsGUI::Instance();
        Quabb::UI::PanelManager::Show(*options);
        // Tests look at the panel thirty frames after the request to show it, not in the same
        // frame.
        Step(30);
        return *options;
    }
    // The component is dereferenced without a check, so `Page` must be the type that sits on
    // fragment `i`.
    template <class Page> Page& PageOf(OptionsGUI& options, int i) {
        return *options.Fragments[static_cast<std::size_t>(i)].Get()->GetComponent<Page>();
    }
    // Whether the panels' character figure is shown.
    static bool FigureShown() {
        Quabb::MainMenuPlayer* figure = Quabb::MainMenuPlayer::Instance();
        // A figure that does not exist counts as not shown.
        return figure != nullptr && figure->Owner().OwnActive();
    }
};

TEST(OptionsSliderText, ShowsAtMostTwoDecimalsWithoutTrailingZeros) {
    // 0.999 becomes 1.00 at two decimals and then loses its zeros, giving "1". In 0.05 the zero
    // after the point is not a trailing one and stays.
    const std::pair<float, const char*> cases[] = {{0.5f, "0.5"}, {1.0f, "1"},   {0.333f, "0.33"},
                                                   {0.0f, "0"},   {0.999f, "1"}, {0.05f, "0.05"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(OptionsSlider::ValueText(value), text) << value;
}

TEST_F(OptionsPanelTest, VolumesAreWrittenToTheRecordHeardAtOnceAndFollowOtherChanges) {
    OptionsGUI& options = Open();
    auto& settings = PageOf<Quabb::UI::SettingsFragmentGUI>(options, 0);
    ASSERT_TRUE(settings.Owner().ActiveInTree());
    OptionsSlider& sound = *settings.SoundSlider.Get();
    OptionsSlider& music = *settings.MusicSlider.Get();
    EXPECT_EQ(sound.Name.Get()->Text(), "Sound");
    EXPECT_EQ(music.Name.Get()->Text(), "Music");

    // No step follows, so the record, the audio manager and the text must all have changed by the
    // time `SetValue` returns.
    sound.Slider.Get()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(QuabbDataController::Sound(), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::SoundEffectsVolume(), 0.5f);
    EXPECT_EQ(sound.Value.Get()->Text(), "0.5");
    // Only the text is rounded: the record and the audio manager get the full 0.333.
    music.Slider.Get()->SetValue(0.333f);
    EXPECT_FLOAT_EQ(QuabbDataController::Music(), 0.333f);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.333f);
    EXPECT_EQ(music.Value.Get()->Text(), "0.33");

    // A change from elsewhere moves the open page's slider.
    QuabbDataController::Music(1.0f);
    EXPECT_FLOAT_EQ(music.Slider.Get()->Value(), 1.0f);
    EXPECT_EQ(music.Value.Get()->Text(), "1");
}

TEST_F(OptionsPanelTest, TheIdLineIsWrittenOnlyWithACloudId) {
    // Cleared before the panel opens, so the first look at the page has no id to write.
    QuabbDataController::CloudID(std::nullopt);
    OptionsGUI& options = Open();
    auto& settings = PageOf<Quabb::UI::SettingsFragmentGUI>(options, 0);
    EXPECT_EQ(settings.IDText.Get()->Text(), "");
    // The id is set while another page is selected. Coming back to page 0 must then write the line
    // with the new id.
    options.SetSelected(1);
    QuabbDataController::CloudID(std::string("cloud-42"));
    options.SetSelected(0);
    EXPECT_EQ(settings.IDText.Get()->Text(), "ID: cloud-42");
}

TEST_F(OptionsPanelTest, SkinChoicesAreWrittenAndOpeningRaisesTheBodyIndexOnce) {
    QuabbDataController::BodyIndex(1);
    QuabbDataController::HairIndex(3);
    OptionsGUI& options = Open();
    // Created after the index was stored and the panel opened, so it hears only what selecting the
    // skin page raises.
    BodyCount bodies;
    options.SetSelected(1);
    // The event carries the stored index 1 although nothing was changed. If the page raised it
    // twice, the list would be {1, 1}.
    EXPECT_EQ(bodies.seen, std::vector<int>{1});
    auto& skin = PageOf<Quabb::UI::SkinFragmentGUI>(options, 1);
    EXPECT_EQ(skin.BodySelector.Get()->Selected(), 1);
    EXPECT_EQ(skin.HairSelector.Get()->Selected(), 3);
    // Leaving the other pages switches it off; opening this one switches it on.
    EXPECT_TRUE(FigureShown());

    // Both clicks pick something other than the current choice, 1 to 2 and 3 to 0, so a click that
    // wrote nothing would fail the checks.
    skin.BodySelector.Get()->GetControl(2)->OnClick();
    skin.HairSelector.Get()->GetControl(0)->OnClick();
    EXPECT_EQ(QuabbDataController::BodyIndex(), 2);
    EXPECT_EQ(QuabbDataController::HairIndex(), 0);
    EXPECT_EQ(skin.BodySelector.Get()->Selected(), 2);
    EXPECT_EQ(skin.HairSelector.Get()->Selected(), 0);
    options.SetSelected(0);
    EXPECT_FALSE(FigureShown());
}

TEST_F(OptionsPanelTest, TappingTheWornAccessoryTakesItOffAndAnotherPutsThatOneOn) {
    QuabbDataController::AccessoriesIndex(-1);
    OptionsGUI& options = Open();
    options.SetSelected(2);
    auto& page = PageOf<Quabb::UI::AccessoriesFragmentGUI>(options, 2);
    auto& selector = *page.AccessoriesSelector.Get();
    // Fatal, because the controls of slots 0 and 2 are used below.
    ASSERT_EQ(selector.Count(), 3);
    EXPECT_EQ(selector.Selected(), -1);
    // Slot 0 shows the accessory of shop order 0: id 12.
    selector.GetControl(0)->OnClick();
    EXPECT_EQ(QuabbDataController::AccessoriesIndex(), 12);
    EXPECT_EQ(selector.Selected(), 0);
    // The second tap on the same slot must give -1, not 12 again.
    selector.GetControl(0)->OnClick();
    EXPECT_EQ(QuabbDataController::AccessoriesIndex(), -1);
    EXPECT_EQ(selector.Selected(), -1);
    // Slot 2 has shop order 2, which `SetUp` gave to the first item, id 10.
    selector.GetControl(2)->OnClick();
    EXPECT_EQ(QuabbDataController::AccessoriesIndex(), 10);
    EXPECT_EQ(selector.Selected(), 2);
    // An id no accessory has marks no slot.
    QuabbDataController::AccessoriesIndex(99);
    EXPECT_EQ(selector.Selected(), -1);
}

TEST_F(OptionsPanelTest, ABackgroundChoiceIsWrittenLoggedAndPreviewed) {
    OptionsGUI& options = Open();
    options.SetSelected(3);
    auto& page = PageOf<Quabb::UI::BackgroundFragmentGUI>(options, 3);
    auto& selector = *page.BackgroundSelector.Get();
    ASSERT_GE(selector.Count(), 1);
    // The record is moved away from 0 first, so the 0 read after the click can only have come from
    // the click.
    QuabbDataController::BackgroundTextureIndex(5);
    // Emptied after the page has opened, so a matching line must come from the click.
    Engine::Log::ClearCaptured();
    selector.GetControl(0)->OnClick();
    EXPECT_EQ(QuabbDataController::BackgroundTextureIndex(), 0);
    EXPECT_EQ(selector.Selected(), 0);
    EXPECT_TRUE(page.SelectedBackground.Get()->GetBackgroundImage() ==
                selector.GetControl(0)->GetBackgroundImage());
    bool logged = false;
    // The whole message is compared, so the text here must keep the exact spelling that the page
    // logs.
    for (const Engine::LogEntry& entry : Engine::Log::Captured())
        logged = logged || entry.message == "OnBackgrundSelected: 0";
    EXPECT_TRUE(logged);
}

TEST_F(OptionsPanelTest, ReopeningShowsTheLastPageAndTheCloseActionReplacesHiding) {
    OptionsGUI& options = Open();
    // The page is chosen through the header, as a player would, and the static index must follow.
    options.ScrollableHeader.Get()->GetControl(2)->OnClick();
    EXPECT_EQ(OptionsGUI::LastSelectedIndex, 2);
    options.OnClose();
    Step(30);
    Quabb::UI::PanelManager::Show(options);
    Step(30);
    // Exactly one of the four pages may be active after reopening, the third.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(options.Fragments[static_cast<std::size_t>(i)].Get()->OwnActive(), i == 2) << i;
    int closes = 0;
    // `closes` is captured by reference and counts the calls, so a click that ran the action twice
    // would show as 2.
    options.SetOnClose([&closes] { ++closes; });
    options.BasePanel.Get()->OnClick();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace GameTests
