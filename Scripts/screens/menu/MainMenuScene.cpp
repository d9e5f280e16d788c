/*
 * Builds the main menu scene in code, object by object, and ends by handing the parts to the
 * controller that runs it. Camera, path line, highlight and figure are made first because the
 * controller keeps references to them. Depth and sorting orders layer the scene: sky at -100,
 * hills at -50, path at 1, highlight at 3.
 */
#include "Scripts/screens/menu/MainMenuScene.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/StateAnimator.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/GamePictures.h"
#include "Scripts/player/InputController.h"
#include "Scripts/screens/menu/MainMenuConstants.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/menu/MenuSelectorPlayer.h"
#include "Scripts/screens/menu/MenuTemplates.h"

#include <algorithm>

namespace Quabb::UI {

namespace {

constexpr float kCameraY = 0.35f;
constexpr float kCameraZ = -10.0f;
// The heights the path runs up and down.
constexpr float kHeights[] = {-0.25f, 0.2f, 0.62f, 0.95f, 0.62f, 0.2f};

// Gives null when the picture bundle is not available, so callers must cope with a missing sprite.
Engine::Sprite* Picture(std::string_view path) {
    return BundlePictures::Available() ? BundlePictures::Sprite(path) : nullptr;
}

// Rolling hills along the whole path, under the buttons.
void AddHills(Engine::SceneObject& parent, const char* path, float y, float scale, int order, float offset) {
    Engine::Sprite* hills = Picture(path);
    if (hills == nullptr) return;
    // The step is 99.5% of a tile's scaled width, so neighbours overlap slightly and no seam shows
    // between them.
    const float width = hills->LocalBounds().Size().x * scale * 0.995f;
    const int count = std::max(0, MapController::TotalMapCount() - 1);
    // The path has one gap fewer than it has maps, and the hills run 12 units past both ends. With
    // 31 maps the last tile starts before 30 times X_DISTANCE plus 12.
    const float end = MainMenuConstants::X_DISTANCE * static_cast<float>(count) + 12.0f;
    for (float x = -12.0f + offset; x < end; x += width) {
        Engine::SceneObject* tile = Engine::SceneObject::Create("Hills", parent.GetTransform());
        tile->GetTransform().SetPosition({x, y, 30.0f});
        tile->GetTransform().SetLocalScale({scale, scale, 1.0f});
        tile->AddComponent<Engine::SpriteDrawer>(hills)->SetSortingOrder(order);
    }
}

} // namespace

void BuildMainMenuScene() {
    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("MainCam");
    cameraObject->GetTransform().SetPosition({0.0f, kCameraY, kCameraZ});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetMain(true);
    camera->SetOrthographicSize(MainMenuConstants::ORTO_SIZE_DEFAULT);
    camera->SetClipPlanes(0.3f, 1000.0f);
    camera->SetBackgroundColor(Engine::Color(0.55f, 0.78f, 0.97f));
    // The sky is a child of the camera, so it stays in view wherever the camera moves along the
    // path; the hills are not, and scroll past.
    Engine::SceneObject* sky = Engine::SceneObject::Create("Background", cameraObject->GetTransform());
    sky->GetTransform().SetLocalPosition({0.0f, 0.0f, 60.0f});
    auto* background = sky->AddComponent<Engine::SpriteDrawer>(GamePictures::Sky());
    background->SetSortingOrder(-100);

    Engine::SceneObject* scenery = Engine::SceneObject::Create("Scenery");
    // The orthographic size is half the view's height, so this is the lower edge of the picture at
    // the default zoom.
    const float bottom = kCameraY - MainMenuConstants::ORTO_SIZE_DEFAULT;
    AddHills(*scenery, "Pictures/Backgrounds/HillsNear.png", bottom - 0.05f, 0.8f, -50, 3.0f);

    Engine::SceneObject* line = Engine::SceneObject::Create("Path");
    auto* path = line->AddComponent<Engine::LineDrawer>();
    path->SetWidth(0.09f, 0.09f);
    path->SetColors(Engine::Color(1.0f, 0.97f, 0.88f, 0.85f), Engine::Color(1.0f, 0.97f, 0.88f, 0.85f));
    path->SetSortingOrder(1);

    Engine::SceneObject* highlightObject = Engine::SceneObject::Create("ButtonHighlight");
    highlightObject->GetTransform().SetLocalScale({0.72f, 0.72f, 1.0f});
    auto* highlight =
        highlightObject->AddComponent<Engine::SpriteDrawer>(Picture("Pictures/Menu/MapHighlight.png"));
    highlight->SetColor(Engine::Color(1.0f, 0.95f, 0.55f, 0.9f));
    highlight->SetSortingOrder(3);

    Engine::SceneObject* figure = Engine::SceneObject::Create("PlayerQuabb");
    std::vector<Engine::SceneObject*> accessories;
    BuildMenuFigure(*figure, accessories);
    auto* selector = figure->AddComponent<MenuSelectorPlayer>();
    selector->AnimatorComponent = figure->GetComponentInChildren<Engine::StateAnimator>(true);
    // This figure has one variant, so each accessory gets a group of its own and the group's
    // position is the accessory index.
    for (Engine::SceneObject* accessory : accessories)
        selector->Accessories.push_back({Engine::Ref<Engine::SceneObject>(accessory)});
    // The figure wears the chosen accessory from the first frame.
    selector->OnAccessoriesIndexChanged(QuabbDataController::AccessoriesIndex());

    Engine::SceneObject::Create("Input")->AddComponent<InputController>();

    auto* controller = Engine::SceneObject::Create("MainMenuController")->AddComponent<MainMenuController>();
    controller->Cam = camera;
    controller->Background = background;
    controller->lr = path;
    controller->ButtonHighlight = highlight;
    controller->ButtonHighlightTransform = &highlightObject->GetTransform();
    controller->PlayerQuabb = &figure->GetTransform();
    // The controller gets its own copy of the heights.
    controller->YPos.assign(std::begin(kHeights), std::end(kHeights));
}

} // namespace Quabb::UI
