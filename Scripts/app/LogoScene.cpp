#include "Scripts/app/LogoScene.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/Logo.h"
#include "Scripts/screens/ScreenParts.h"

namespace Quabb {

void BuildLogoScene() {
    using UI::Parts::Place;
    Engine::SceneObject* root = Engine::SceneObject::Create("Logo", Engine::TransformKind::Rect);
    auto* canvas = root->AddComponent<Engine::Surface>();
    canvas->SetMode(Engine::SurfaceMode::Overlay);
    auto* scaler = root->AddComponent<Vexo::UI::OptimizedCanvasScaler>();
    scaler->setReferenceResolution({1366.0f, 768.0f});
    scaler->setMatchWidthOrHeight(0.5f);
    Engine::Transform& t = root->GetTransform();

    Vexo::UI::RuntimeImage* backdrop = UI::Parts::Cover(t, "Backdrop", "Pictures/UI/LogoBackdrop.png");
    // The scene's two pictures are drawn once each, and are larger than an atlas page they
    // would share with small ones: each is drawn from its own texture.
    backdrop->UseAtlas(false);

    auto* logo = root->AddComponent<Logo>();
    logo->logoImage = UI::Parts::Picture(t, "LogoImage", "Pictures/UI/Logo.png",
                                         Place{{0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 300.0f}});
    logo->logoImage->UseAtlas(false);
    logo->DownloadText =
        UI::Parts::Text(t, "DownloadText", "", 28, Engine::TextAlign::MiddleCenter, UI::Parts::kTextLight,
                        Place{{0.5f, 0.0f}, {0.0f, 72.0f}, {900.0f, 44.0f}}, false);
}

} // namespace Quabb
