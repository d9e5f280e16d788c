#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Ray.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/physics/RayHit3D.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "Scripts/events/EventListeners.h"

#include <set>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class LineDrawer;
class SpriteDrawer;
class Transform;
} // namespace Engine

namespace Quabb {

class MapSelectorButtonBase;

// The main menu's story map: a path of map buttons the player drags sideways, the figure that
// hops from button to button, and the taps that select a map, start it or knock on a lock.
// After a newly completed map it plays the next map's unlock before the figure moves there.
class MainMenuController : public VexoSingleton<MainMenuController>,
                           public CallbackManagement::ICallbackReceiver,
                           public IPointerPressListener,
                           public IPointerMoveListener,
                           public IPointerReleaseListener,
                           public IUnlockAnimationFinishedListener {
public:
    static constexpr std::string_view TypeName = "MainMenuController";
    // Placed in the main-menu scene; elsewhere there is none.
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.DontCreateNew = true};

    static constexpr int MID_MOVE_CAMERA = 0;
    static constexpr int MID_SELECT_MAP = 1;
    static constexpr int MID_MOVE_PLAYER_TOWARDS_BUTTON = 2;
    static constexpr int MID_ON_MAP_SELECT_FINISH = 3;

    Engine::Ref<Engine::Camera> Cam;
    Engine::Ref<Engine::SpriteDrawer> Background;
    Engine::Ref<Engine::LineDrawer> lr;
    Engine::Ref<Engine::SpriteDrawer> ButtonHighlight;
    Engine::Ref<Engine::Transform> ButtonHighlightTransform;
    Engine::Ref<Engine::Transform> PlayerQuabb;
    std::vector<float> YPos;

    Engine::FreshOnCopy<std::vector<Engine::Vector3>> MapPath;
    Engine::FreshOnCopy<std::vector<Engine::Ref<MapSelectorButtonBase>>> MapSelectButtons;
    Engine::FreshOnCopy<int> MapCount;

    // Map ids whose unlock has been shown since the game started.
    static std::set<int>& LockAnimationSeen();

    Engine::FreshOnCopy<Engine::Vector3> vToMove;
    Engine::FreshOnCopy<Engine::Vector3> camTarPos;
    Engine::FreshOnCopy<float> camTarPosX;
    Engine::FreshOnCopy<Engine::Vector3> lastMousePos;

    Engine::FreshOnCopy<int, -1> MainTouchID;
    Engine::FreshOnCopy<bool> wasButtonHitOnClickDown;
    Engine::FreshOnCopy<Engine::Ref<MapSelectorButtonBase>> clickedButtonOnMDown;
    Engine::FreshOnCopy<Engine::Ray> ray;
    Engine::FreshOnCopy<Engine::RayHit3D> rayinfo;
    Engine::FreshOnCopy<AudioPlayHandle> nono;

    Engine::FreshOnCopy<Engine::Ref<MapSelectorButtonBase>> currentlySelectedButton;
    Engine::FreshOnCopy<int> previousMapID;
    Engine::FreshOnCopy<int> newMapID;
    Engine::FreshOnCopy<Engine::Vector3> startPosition;
    Engine::FreshOnCopy<Engine::Vector3> endPosition;
    Engine::FreshOnCopy<bool> shouldSwitchHighlightPosition;
    Engine::FreshOnCopy<Engine::Color, &Engine::Color::White> ButtonHighLightColor;

    MainMenuController() = default;
    MainMenuController(const MainMenuController&) = default;

    void AfterStart();
    void StartCurrentMap();
    void SelectMap();
    void SelectMap(int nextId);
    // A hop is under way.
    bool IsHopping() const { return MovePlayerTowardsButtonToken.IsRunning(); }

    void OnCallback(int methodID, float time) override;
    void OnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position) override;
    void OnPointerMove(int id, bool isGUIHit, const Engine::Vector3& position) override;
    void OnPointerRelease(int id, const Engine::Vector3& position) override;
    void OnUnlockAnimationFinished(int mapID) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void FreeTokens();
    void MoveCamera();
    void MovePlayerTowardsButton(float t);
    void OnMapSelectFinish();
    // The button of `mapID`, else the last unlocked one, else none.
    MapSelectorButtonBase* ButtonOrLastUnlocked(int mapID) const;
    MapSelectorButtonBase* ButtonUnder(const Engine::Vector3& screenPoint);
    void SetHighlightAlpha(float alpha);

    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> MoveCameraToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> SelectMapToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> MovePlayerTowardsButtonToken;
};

} // namespace Quabb
