/*
 * Registers, under each template path, a function that turns a root object into a platform, the
 * player or the camera. The terrain functions are all BuildTerrain with a different id, which
 * picks the entry in TerrainTemplates and sets the start and finish platforms apart. A platform
 * keeps its data on the root, while three child pieces carry the markers, collision boxes and
 * pictures.
 */
#include "Scripts/core/GameTemplates.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Shapes2D.h"
#include "Engine/render/Camera.h"
#include "Engine/render/SpriteDrawer.h"
#include "Scripts/core/CameraController.h"
#include "Scripts/core/Common.h"
#include "Scripts/core/EffectTemplates.h"
#include "Scripts/core/GamePictures.h"
#include "Scripts/core/LightningParticleController.h"
#include "Scripts/core/Platform.h"
#include "Scripts/core/PlatformMarks.h"
#include "Scripts/core/PlayerAnimatorController.h"
#include "Scripts/core/PlayerController.h"
#include "Scripts/core/PlayerSpeedController.h"
#include "Scripts/core/TerrainTemplates.h"

#include <string>
#include <type_traits>

namespace Quabb {

namespace {

// Marker decides two things at once: the component by which the piece is found later, and the side
// of its picture. A marker other than PlatformStart or PlatformEnd gets the middle picture.
template <class Marker>
void AddPiece(Engine::SceneObject& root, const char* name, float x, PlatformTypes kind) {
    Engine::SceneObject* piece = Engine::SceneObject::Create(name, root.GetTransform());
    piece->GetTransform().SetLocalPosition(Engine::Vector3(x, 0.0f, 0.0f));
    piece->SetLayer(Layers::PLATFORM_LAYER);
    piece->AddComponent<Marker>();
    // The top of the piece is the walking surface at the platform's own height.
    auto* ground = piece->AddComponent<Engine::BoxShape2D>();
    // Half a unit down puts a box one unit high between y = -1 and y = 0, so its top edge meets
    // the height the piece is placed at.
    ground->SetOffset(Engine::Vector2(0.0f, -0.5f));
    GamePictures::AddPiece(*piece, kind,
                           std::is_same_v<Marker, PlatformStart>  ? PieceSide::Start
                           : std::is_same_v<Marker, PlatformEnd> ? PieceSide::End
                                                                 : PieceSide::Middle);
    // Of an electric field's pieces, the start and end pieces get no bolts.
    if (kind == PlatformTypes::ElectricField && std::is_same_v<Marker, PlatformMiddle>) AddLightningBolts(*piece);
}

// The finish platform gets PlatformCPEnd in place of a Platform, while the start platform gets
// PlatformCPStart beside its Platform. Both branches fill the same base pointer, so the id and
// kind below are set alike.
void BuildTerrain(Engine::SceneObject& root, int id) {
    const TerrainTemplates::Entry& entry = TerrainTemplates::Get(id);
    Platform* platform = nullptr;
    if (id == TerrainTemplates::FinishID) {
        platform = root.AddComponent<PlatformCPEnd>();
    } else {
        platform = root.AddComponent<Platform>();
    }
    platform->ID = id;
    // The kind must be set before the platform is sized, because ResizePlatform looks up the
    // collision mask by it.
    platform->PlatformType = entry.kind;
    if (entry.kind == PlatformTypes::ElectricField) root.AddComponent<LightningParticleController>();
    if (id == TerrainTemplates::StartID) root.AddComponent<PlatformCPStart>();
    // Centres at 0.5, 1.5 and 2.5 make three unit pieces cover x = 0 to 3, which agrees with
    // PlainLength(1) = 3 for the default size of 1.
    AddPiece<PlatformStart>(root, "Start", 0.5f, entry.kind);
    AddPiece<PlatformMiddle>(root, "Middle", 1.5f, entry.kind);
    AddPiece<PlatformEnd>(root, "End", 2.5f, entry.kind);
    // The flag rides on the end piece, which the lay-out moves with the size.
    if (id == TerrainTemplates::FinishID)
        GamePictures::AddFlag(root.GetComponentInChildren<PlatformEnd>(true)->Owner(), 0.0f);
}

void BuildPlayer(Engine::SceneObject& root) {
    root.AddComponent<PlayerSpeedController>();
    root.AddComponent<PlayerAnimatorController>();
    root.AddComponent<PlayerController>();
    GamePictures::AddFigure(root);
}

void BuildCamera(Engine::SceneObject& root) {
    auto* view = root.AddComponent<Engine::Camera>();
    view->SetOrthographic(true);
    view->SetMain(true);
    view->SetClipPlanes(0.3f, 1000.0f);
    view->SetBackgroundColor(Engine::Color(0.55f, 0.75f, 0.95f));
    auto* camera = root.AddComponent<CameraController>();
    static constexpr const char* kTiles[3] = {"BackgroundLeft", "Background", "BackgroundRight"};
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject* tile = Engine::SceneObject::Create(kTiles[i], root.GetTransform());
        // All three tiles start at the same spot; this builder does not spread them sideways.
        // Their depth of 200 lies between the clip planes 0.3 and 1000, so they are not cut away.
        tile->GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 200.0f));
        // The order of kTiles fixes the slots: 0 is left, 1 the centre and 2 right.
        camera->Backgrounds[static_cast<std::size_t>(i)] = &tile->GetTransform();
        auto* sky = tile->AddComponent<Engine::SpriteDrawer>(GamePictures::Sky());
        sky->SetSortingOrder(-100);
        // Every tile scrolls alike, so the strip stays seamless.
        tile->AddComponent<BackgroundUVScroller>();
    }
}

} // namespace

void RegisterGameTemplates() {
    // The id is captured by value, since the loop variable has changed and gone by the time a
    // builder runs.
    for (int id = 0; id < TerrainTemplates::Count(); ++id)
        Engine::Templates::Register(std::string(TerrainTemplates::Get(id).path),
                                    [id](Engine::SceneObject& root) { BuildTerrain(root, id); });
    Engine::Templates::Register(std::string(PlayerController::TemplatePath), BuildPlayer);
    Engine::Templates::Register(std::string(CameraController::TemplatePath), BuildCamera);
    RegisterEffectTemplates();
}

} // namespace Quabb
