#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/events/EventListeners.h"

#include <array>
#include <string_view>

namespace Engine {
class Transform;
}

namespace Quabb {

class PlayerController;

// The game camera: follows the character with a fixed lead and a short smoothing delay, keeps
// the same horizontal extent on every screen shape and carries three background tiles sized to
// the screen.
class CameraController : public VexoSingleton<CameraController>,
                         public IOnPlayerPositionChangedListener,
                         public IOnPlayerSpawnedListener {
public:
    static constexpr std::string_view TypeName = "CameraController";
    static constexpr std::string_view TemplatePath = "Other/MainCam";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    static constexpr float ReferenceAspect = 1.77f;
    static constexpr float PositionSmoothing = 0.125f;
    static constexpr float CameraZ = -100.0f;

    CameraController() = default;
    CameraController(const CameraController& other) = default;

    // Set on the template: the half-height on a 1.77 screen, and the character's lead.
    float OrtoSizeDefault = 5.0f;
    float xPositionModifier = 4.0f;
    // Left, middle and right background tile.
    std::array<Engine::Ref<Engine::Transform>, 3> Backgrounds;

    // Width / height of the camera's picture (of the 1366 x 768 design screen without one).
    float Aspect() const;

    float orthographicSize = 5.0f;
    float refOrtoSize = 0.0f;
    Engine::Vector3 refCurrentCamPos;
    Engine::Vector3 internalPosition;

    void Init(PlayerController* pc);
    float TargetOrthographicSize() const { return OrtoSizeDefault * ReferenceAspect / Aspect(); }
    void ResizeBackgroundToScreen();
    Engine::Vector3 ConvertPlayerToCameraPosition(const Engine::Vector3& position) const;

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Place();

    PlayerController* pc_ = nullptr;
};

// Slides the background's texture sideways as the character runs, so the background seems
// to move slower than the world.
class BackgroundUVScroller : public BaseBehaviour,
                             public IOnPlayerPositionChangedListener,
                             public IOnPlayerSpawnedListener {
public:
    static constexpr float SCROLL_SPEED = 3.0f;

    // The texture offset; only x changes.
    Engine::Vector3 offset;
    float prevPosition = 0.0f;

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyOffset();
};

} // namespace Quabb
