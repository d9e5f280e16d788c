// The main menu drawn with the shipped content bundle, as a player sees it at 1366 x 768: the
// map path with progress, a lock opening, and the themed buttons. The pictures are written to
// the test-output folder for a person to look at; the checks catch an empty or black frame.

#include "MenuFixture.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Templates.h"
#include "Engine/platform/Paths.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/CanvasService.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/QuabbButtonTemplate.h"
#include "Scripts/screens/UIGradient.h"
#include "Scripts/screens/menu/MainMenuGUI.h"
#include "support/TestOutput.h"

#include <filesystem>

namespace GameTests {
namespace {

class MenuPicturesTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
        const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        Engine::Paths::SetStreamingAssetsPath((build / "StreamingAssets").string());
    }
    // The share of sampled pixels that differ from the frame's first pixel: a plain frame is 0.
    float Variety() {
        Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
        const Engine::Color32 first = screen.GetPixel32(0, 0);
        int differ = 0, samples = 0;
        for (int y = 0; y < screen.Height(); y += 12)
            for (int x = 0; x < screen.Width(); x += 12, ++samples) {
                const Engine::Color32 c = screen.GetPixel32(x, y);
                if (c.r != first.r || c.g != first.g || c.b != first.b) ++differ;
            }
        return static_cast<float>(differ) / static_cast<float>(samples);
    }
    void Write(const char* name) {
        EXPECT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath(name)));
    }
};

TEST_F(MenuPicturesTest, TheMapPathWithProgressAndItsButtonRow) {
    ASSERT_TRUE(Quabb::BundlePictures::Available());
    const int stars[] = {3, 2, 3, 1, 2, 3};
    for (int id = 0; id < 6; ++id)
        Quabb::QuabbDataController::MarkLevelCompleted(id, 1000, stars[id]);
    Build(12);
    Quabb::UI::MainMenuGUI::CreateGUI(Quabb::UI::MainMenuGUI::TemplatePath)->ShowGUI(false);
    StepSeconds(1.0f);
    EXPECT_GT(Variety(), 0.5f);
    Write("main-menu-path.png");
}

TEST_F(MenuPicturesTest, ALockOpeningAndItsFormFlyingOff) {
    ASSERT_TRUE(Quabb::BundlePictures::Available());
    Complete(0);
    Quabb::GameState::LastFinishedLevel = 0;
    Quabb::AppController::CurrentLevel = 0;
    Build(12);
    // Map 1 brings a new form: the lock opens, then the icon flies.
    StepSeconds(1.3f);
    EXPECT_GT(Variety(), 0.5f);
    Write("main-menu-unlock.png");
}

TEST_F(MenuPicturesTest, ABodyChoiceFromOutsideTheListShowsThePlainSelectedFace) {
    Build(3);
    const Quabb::FormsToUnlockContainer& faces = Quabb::FormsToUnlockContainer::Instance();
    ASSERT_NE(faces.MenuBaseSelected.Get(), nullptr);
    Engine::SpriteDrawer* face = Button(0).ButtonMiddle.Get();
    // A record from the cloud may carry any number; the selected button redraws at once.
    for (int body : {99, -3}) {
        Quabb::QuabbDataController::BodyIndex(body);
        EXPECT_EQ(face->GetSprite(), faces.MenuBaseSelected.Get()) << body;
    }
    EXPECT_EQ(Button(1).ButtonMiddle.Get()->GetSprite(), faces.MenuBaseLocked.Get());
}

TEST_F(MenuPicturesTest, TheFourButtonThemes) {
    ASSERT_TRUE(Quabb::BundlePictures::Available());
    Build(4);
    const std::shared_ptr<Quabb::ColorDatabase> db = Quabb::ColorDatabase::Instance();
    ASSERT_TRUE(db && db->ButtonThemes);
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    const char* names[] = {"Blue", "Yellow", "Red", "Green"};
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject* source = Engine::Templates::Find(Quabb::UI::kQuabbButtonTemplate);
        ASSERT_NE(source, nullptr);
        Engine::SceneObject* copy = Engine::Instantiate(*source);
        copy->GetTransform().SetParent(&canvas->GetTransform(), false);
        copy->GetRectangleTransform()->SetAnchoredPosition({-480.0f + 320.0f * static_cast<float>(i), 0.0f});
        auto* button = copy->GetComponent<Quabb::UI::QuabbButton>();
        button->Initialize();
        button->SetText(names[i]);
        const Quabb::ButtonTheme& theme = *db->ButtonThemes->at(static_cast<std::size_t>(i));
        button->SetTheme(theme);
        button->SetLockedState(i == 3);
        ASSERT_NE(button->backgroundGradient(), nullptr);
        EXPECT_EQ(button->backgroundGradient()->m_color1, theme.BackgroundGradient->StartColor);
        EXPECT_EQ(button->backgroundGradient()->m_color2, theme.BackgroundGradient->EndColor);
        EXPECT_EQ(button->silhouetteGradient()->m_color1, theme.SilhouetteGradient->StartColor);
    }
    // Pictures fade in as they arrive.
    StepSeconds(1.0f);
    Write("quabb-buttons.png");
}

} // namespace
} // namespace GameTests
