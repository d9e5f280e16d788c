// The options and endless panels over the real main menu at 1366x768, each options page and the
// endless panel with a filled ranking written as pictures to look at.

#include "AppFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/endless/EndlessModeFragmentGUI.h"
#include "Scripts/screens/endless/EndlessModeGUI.h"
#include "Scripts/screens/endless/EndlessModeRankingGUI.h"
#include "Scripts/screens/options/OptionsGUI.h"
#include "support/TestOutput.h"

#include <filesystem>

namespace AppTests {
namespace {

using Quabb::UI::EndlessModeGUI;
using Quabb::UI::OptionsGUI;

class MenuPanelsShotTest : public AppTest {
protected:
    // The real logo and loading scenes, so the content bundle's pictures are there.
    void SetUp() override {
        AppTest::SetUp();
        UseGameScenes();
    }
    void Shot(const std::string& name) {
        const Engine::Texture& screen = host->Draw().ScreenBuffer();
        ASSERT_EQ(screen.Width(), 1366);
        ASSERT_EQ(screen.Height(), 768);
        EXPECT_TRUE(Engine::WritePng(screen, TestSupport::OutputPath("menu_panel_" + name + ".png")));
    }
};

TEST_F(MenuPanelsShotTest, EachOptionsPageAndTheEndlessRankingOverTheMainMenu) {
    // The content the build put beside the program, as the program itself finds it.
    const std::filesystem::path tests = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    Quabb::UseContentBesideProgram((tests.parent_path() / "quabb").string());
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    Quabb::QuabbDataController::CloudID(std::string("7f3c9a12"));
    OptionsGUI* options = OptionsGUI::Instance();
    Quabb::UI::PanelManager::Show(*options);
    const char* pages[] = {"settings", "skin", "accessories", "background"};
    for (int i = 0; i < 4; ++i) {
        options->SetSelected(i);
        Step(40);
        EXPECT_TRUE(options->Fragments[static_cast<std::size_t>(i)].Get()->ActiveInTree()) << pages[i];
        Shot(std::string("options_") + pages[i]);
    }
    Quabb::UI::PanelManager::Hide(*options);
    Step(40);

    Quabb::QuabbDataController::EndlessBestScore(1480);
    EndlessModeGUI* endless = EndlessModeGUI::Instance();
    Quabb::UI::PanelManager::Show(*endless);
    Step(10);
    // A board as the back end would send it: the player in the middle, a name with markup shown
    // as typed.
    std::vector<Quabb::UI::EndlessModeRankElement> rows;
    const char* names[] = {"Mira",   "Tobbe",  "<b>Zed</b>", "Kalle", "You",
                           "Anneli", "Rasmus", "Oona",       "Pekka", "Lumi"};
    for (int i = 0; i < 10; ++i)
        rows.push_back({41 + i, names[i], std::to_string(1620 - 35 * i), i == 4});
    Quabb::UI::EndlessModeRankingGUI* ranking = endless->EndlessFragmentGUI.Get()->RankingGUI.Get();
    ranking->onElementsAcquired(rows);
    Step(40);
    EXPECT_EQ(ranking->ScrollRect.Get()->Container.size(), 10u);
    Shot("endless");
}

} // namespace
} // namespace AppTests
