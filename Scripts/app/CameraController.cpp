/*
 * Moves the camera and the background in answer to two player events. A spawn places the camera at
 * once, while a position change eases its view size and position towards their targets; Place then
 * writes both to the engine. Init comes first, with the platforms already listed, because it takes
 * the starting point from the first one and fits the tiles to the view. The background scroller
 * follows positions only after a spawn has given it a starting x.
 */
#include "Scripts/app/CameraController.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawer.h"
#include "Engine/render/Material.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/platforms/Platform.h"

namespace Quabb {

using CallbackManagement::CallbackManager;

void CameraController::OnEnable() {
    VexoSingleton::OnEnable();
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void CameraController::OnDisable() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
    VexoSingleton::OnDisable();
}

void CameraController::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton::RemapReferences(map);
    // A clone's references still point at the original's tiles; without the remap, resizing the
    // clone would move the original's background.
    for (Engine::Ref<Engine::Transform>& tile : Backgrounds)
        tile = map.Remap(tile.Get());
}

float CameraController::Aspect() const {
    if (const auto* view = Owner().GetComponent<Engine::Camera>()) return view->Aspect();
    return 1366.0f / 768.0f;
}

void CameraController::Init(PlayerController* pc) {
    pc_ = pc;
    // The half-width is size times aspect, here 5 * 1.77 = 8.85 on any screen. A 4:3 screen
    // therefore gets a half-height of about 6.64.
    orthographicSize = TargetOrthographicSize();
    Engine::Vector3 start;
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    if (list.Length > 0) {
        if (const Platform* first = list.Buffer[0].Get()) start = first->StartOfPlatform;
    }
    // A platform starting at (10, 2) with a lead of 4 puts the camera at (14, 2, -100). Without a
    // platform the default start is used.
    internalPosition = Engine::Vector3(start.x + xPositionModifier, start.y, CameraZ);
    Place();
    ResizeBackgroundToScreen();
    // If the component was disabled, this subscribes it to the player events, now that its
    // position and size are set.
    SetEnabled(true);
}

void CameraController::ResizeBackgroundToScreen() {
    // The full visible height, so orthographicSize must be set before this runs. At size 5 it is
    // 10: tiles get scale 1 and the outer two sit at x -10 and 10, edge to edge if the mesh is 10
    // units wide.
    const float h = 2.0f * orthographicSize;
    for (std::size_t i = 0; i < Backgrounds.size(); ++i) {
        Engine::Transform* tile = Backgrounds[i].Get();
        if (tile == nullptr) continue;
        tile->SetLocalScale(Engine::Vector3(h / 10.0f, 1.0f, h / 10.0f));
        // The middle tile is scaled but keeps its place.
        if (i == 1) continue;
        Engine::Vector3 local = tile->LocalPosition();
        local.x = i == 0 ? -h : h;
        tile->SetLocalPosition(local);
    }
}

Engine::Vector3 CameraController::ConvertPlayerToCameraPosition(const Engine::Vector3& position) const {
    return Engine::Vector3(position.x + xPositionModifier, position.y, CameraZ);
}

void CameraController::OnPlayerSpawned(const Engine::Vector3& spawnPosition) {
    // Speed left over from before the spawn would otherwise carry the camera past the new
    // position.
    refCurrentCamPos = Engine::Vector3();
    internalPosition = ConvertPlayerToCameraPosition(spawnPosition);
    Place();
}

void CameraController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const float dt = Engine::Time::DeltaTime();
    // The size smooths over the frame's own time; a frame with no scaled time (a paused game)
    // leaves it as it is instead of dividing by nothing.
    if (dt > 0.0f)
        orthographicSize = Engine::Math::SmoothDamp(orthographicSize, TargetOrthographicSize(), refOrtoSize,
                                                    dt, Engine::Math::Infinity, dt);
    internalPosition =
        Engine::Math::SmoothDamp(internalPosition, ConvertPlayerToCameraPosition(newPosition),
                                 refCurrentCamPos, PositionSmoothing, Engine::Math::Infinity, dt);
    // Smoothing runs on all three axes, so the depth is pinned again afterwards.
    internalPosition.z = CameraZ;
    Place();
}

void CameraController::Place() {
    cachedTransform().SetPosition(internalPosition);
    if (auto* view = cachedGameObject().GetComponent<Engine::Camera>())
        view->SetOrthographicSize(orthographicSize);
}

// ---- background

void BackgroundUVScroller::OnEnable() {
    BaseBehaviour::OnEnable();
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void BackgroundUVScroller::OnDisable() {
    // This listener is added on a spawn, not in OnEnable, so it may be absent here if no spawn has
    // come.
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
    BaseBehaviour::OnDisable();
}

void BackgroundUVScroller::OnPlayerSpawned(const Engine::Vector3& spawnPosition) {
    // Scrolling carries on from the offset the material has now, so a respawn causes no jump in
    // the picture.
    if (auto* drawer = cachedGameObject().GetComponent<Engine::Drawer>())
        offset.x = drawer->OwnMaterial()->GetTextureOffset(Engine::Material::kMainTexture).x;
    // Set before subscribing, so the first move is measured from the spawn point and not from
    // where the last run ended.
    prevPosition = spawnPosition.x;
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
}

void BackgroundUVScroller::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    // A move of 0.2 units in a frame of 0.02 s adds 0.2 * 0.02 * 3 = 0.012.
    offset.x += (newPosition.x - prevPosition) * Engine::Time::DeltaTime() * SCROLL_SPEED;
    ApplyOffset();
    prevPosition = newPosition.x;
}

void BackgroundUVScroller::ApplyOffset() {
    // The y offset is written as 0, which replaces any y value set on the material.
    if (auto* drawer = cachedGameObject().GetComponent<Engine::Drawer>())
        drawer->OwnMaterial()->SetTextureOffset(Engine::Material::kMainTexture,
                                                Engine::Vector2(offset.x, 0.0f));
}

} // namespace Quabb
