/*
 * Lays the map buttons along a path and moves a figure, a highlight and the camera between them.
 * AfterStart builds the path, sets the locks and starts the camera's update callback; from then on
 * pointer events either set the drag in vToMove or pick a button. A pick goes through
 * previousMapID and newMapID into SelectMap, whose timed callbacks run MovePlayerTowardsButton and
 * end in OnMapSelectFinish. Drag and hop both write vToMove, and MoveCamera uses whichever value
 * came last.
 */
#include "Scripts/screens/menu/MainMenuController.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/physics/BoxShape3D.h"
#include "Engine/physics/PhysicsWorld3D.h"
#include "Engine/render/Camera.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/Screen.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/menu/MainMenuConstants.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quabb {

using CallbackManagement::CallbackManager;

// The set lives in the framework's state and not in the instance, so a menu loaded again knows
// which unlocks have played.
std::set<int>& MainMenuController::LockAnimationSeen() {
    return FrameworkStatics::StateOf<MainMenuController, std::set<int>>();
}

void MainMenuController::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<MainMenuController>::RemapReferences(map);
    Cam = map.Remap(Cam);
    Background = map.Remap(Background);
    lr = map.Remap(lr);
    ButtonHighlight = map.Remap(ButtonHighlight);
    ButtonHighlightTransform = map.Remap(ButtonHighlightTransform);
    PlayerQuabb = map.Remap(PlayerQuabb);
}

void MainMenuController::OnEnable() {
    EventQueue::UnlockAnimationFinishedListeners().Add(this);
    EventQueue::PointerPressListeners().Add(this);
    EventQueue::PointerMoveListeners().Add(this);
    EventQueue::PointerReleaseListeners().Add(this);
}

void MainMenuController::OnDisable() {
    // Cancelling first means no camera step or hop goes on for a disabled menu.
    FreeTokens();
    EventQueue::UnlockAnimationFinishedListeners().Remove(this);
    EventQueue::PointerPressListeners().Remove(this);
    EventQueue::PointerMoveListeners().Remove(this);
    EventQueue::PointerReleaseListeners().Remove(this);
}

void MainMenuController::OnDestroy() {
    // A callback that still arrives after this finds the flag in OnCallback, cancels the tokens
    // and does nothing else.
    callbackDisabled = true;
    VexoSingleton<MainMenuController>::OnDestroy();
}

void MainMenuController::FreeTokens() {
    MoveCameraToken.Cancel();
    SelectMapToken.Cancel();
    MovePlayerTowardsButtonToken.Cancel();
}

void MainMenuController::AfterStart() {
    MainTouchID = -1;
    if (Engine::SpriteDrawer* highlight = ButtonHighlight.Get()) ButtonHighLightColor = highlight->GetColor();
    MapCount = MapController::TotalMapCount();

    // The path: heights run up and down the list of heights.
    MapPath.clear();
    // Both lists are emptied together because one index names a point and its button.
    MapSelectButtons.clear();
    // Taking at least 1 before subtracting keeps an empty list from wrapping the unsigned size.
    // With three heights steps is 2 and k runs 0, 1, 2, 1, 0, 1 for maps 0 to 5; with one height
    // or none k stays 0.
    const float steps = static_cast<float>(std::max<std::size_t>(YPos.size(), 1) - 1);
    for (int i = 0; i < MapCount; ++i) {
        const int k =
            steps > 0.0f ? static_cast<int>(Engine::Math::PingPong(static_cast<float>(i), steps)) : 0;
        const float y = YPos.empty() ? 0.0f : YPos[static_cast<std::size_t>(k)];
        const Engine::Vector3 position{MainMenuConstants::X_DISTANCE * static_cast<float>(i), y, 0.0f};
        MapSelectButtons.emplace_back(MapSelectorButtonBase::CreateButton(position, GetTransform(), i));
        MapPath.push_back(position);
    }
    if (Engine::LineDrawer* line = lr.Get()) {
        line->SetPositionCount(static_cast<int>(MapPath.size()));
        for (std::size_t i = 0; i < MapPath.size(); ++i)
            line->SetPosition(static_cast<int>(i), MapPath[i]);
    }

    Engine::Camera* camera = Cam.Get();
    // The size is half the view's height, so this keeps the visible width equal on all screens:
    // aspect 1.77 gives 2.4 and aspect 1.5 gives 2.832, and half the width is 4.248 both times.
    if (camera != nullptr)
        camera->SetOrthographicSize(1.77f / camera->Aspect() * MainMenuConstants::ORTO_SIZE_DEFAULT);
    // The view is 2 * size high and aspect times as wide, and the factor 1.02 adds a small margin.
    // A sprite 4.8 high at size 2.4 gets a y scale of 1.02. Without a sprite both sides are 0 and
    // the scale stays one, which avoids a division by zero.
    if (Engine::SpriteDrawer* background = Background.Get()) {
        Engine::Transform& transform = background->GetTransform();
        transform.SetLocalScale(Engine::Vector3::One());
        const Engine::Sprite* sprite = background->GetSprite();
        const float w = sprite != nullptr ? sprite->LocalBounds().Size().x : 0.0f;
        const float h = sprite != nullptr ? sprite->LocalBounds().Size().y : 0.0f;
        const float size =
            camera != nullptr ? camera->OrthographicSize() : MainMenuConstants::ORTO_SIZE_DEFAULT;
        const float aspect = camera != nullptr ? camera->Aspect() : 1.77f;
        // The sky hangs from the camera, so it only has to cover the view.
        if (w > 0.0f && h > 0.0f)
            transform.SetLocalScale({2.0f * size * aspect / w * 1.02f, 2.0f * size / h * 1.02f, 1.0f});
    }

    // Lock states. u is the map the newest progress opens.
    const int completed = QuabbDataController::CompletedLevelCount();
    const int last = QuabbDataController::LastLevelID();
    const int u = last + 1;
    const bool justFinishedNewest = GameState::LastFinishedLevel >= last;
    if (!justFinishedNewest) {
        // With last at 3, maps 0 to 4 are open here and 5 onwards locked. The value -2 is below
        // even a last of -1, so the test above stays false until another level is finished.
        GameState::LastFinishedLevel = -2;
        for (const Engine::Ref<MapSelectorButtonBase>& ref : MapSelectButtons)
            if (MapSelectorButtonBase* button = ref.Get()) button->SetLockedState(button->MapID > u);
    } else {
        // The map just opened stays locked until its unlock has played once.
        const int seen = LockAnimationSeen().contains(u) ? 1 : 0;
        // With last at 3 and map 4 not yet seen, the limit is 3 and map 4 still shows its lock.
        // Once 4 is in the set the limit is 4 and the locks start at map 5.
        for (const Engine::Ref<MapSelectorButtonBase>& ref : MapSelectButtons)
            if (MapSelectorButtonBase* button = ref.Get())
                button->SetLockedState(button->MapID > last + seen);
    }

    if (AppController::CurrentLevel < 0) {
        // The cap matters when all maps are done: 10 maps with 10 completed gives map 9, the last
        // button.
        previousMapID = newMapID = std::min(MapCount - 1, completed);
    } else {
        previousMapID = newMapID = AppController::CurrentLevel;
    }
    // Both ids are equal here, so SelectMap puts the figure in place at once instead of hopping.
    SelectMap();

    MoveCameraToken.Cancel();
    MoveCameraToken = CallbackManager::OnUpdate(this, MID_MOVE_CAMERA, false);
    AudioManager::PlaySound("Assets/Music/main_menu.wav");

    // When the newest map is also the last one, u equals MapCount and has no button to unlock.
    if (justFinishedNewest && !LockAnimationSeen().contains(u) && u != MapCount && u < MapCount) {
        LockAnimationSeen().insert(u);
        EventQueue::NotifyOnUnlockAnimationStarted(u);
        // Presses are ignored while the unlock plays. SelectMap(int) adds the listener again once
        // OnUnlockAnimationFinished calls it.
        EventQueue::PointerPressListeners().Remove(this);
    }
}

void MainMenuController::StartCurrentMap() {
    // With no maps there is nothing to start.
    if (MapSelectButtons.empty()) return;
    AppController::LoadMap(newMapID);
}

MapSelectorButtonBase* MainMenuController::ButtonOrLastUnlocked(int mapID) const {
    MapSelectorButtonBase* lastUnlocked = nullptr;
    for (const Engine::Ref<MapSelectorButtonBase>& ref : MapSelectButtons) {
        MapSelectorButtonBase* button = ref.Get();
        if (button == nullptr) continue;
        // A matching button is returned even when it is locked; the fallback counts only when no
        // button has the id.
        if (button->MapID == mapID) return button;
        if (!button->IsLocked) lastUnlocked = button;
    }
    return lastUnlocked;
}

void MainMenuController::SelectMap() {
    shouldSwitchHighlightPosition = true;
    MapSelectorButtonBase* current = ButtonOrLastUnlocked(previousMapID);
    MapSelectorButtonBase* target = ButtonOrLastUnlocked(newMapID);
    // An empty path has nothing to stand on.
    if (current == nullptr || target == nullptr) return;
    // The two ends are kept in members because OnMapSelectFinish reads them when the hop lands.
    // clickedButtonOnMDown thus holds the hop's target as well as the pressed button.
    currentlySelectedButton = current;
    clickedButtonOnMDown = target;
    if (previousMapID == newMapID) {
        OnMapSelectFinish();
        return;
    }
    // The positions are taken once, so the curve stays fixed for the whole hop.
    startPosition = current->GetTransform().Position();
    endPosition = target->GetTransform().Position();
    current->BeforeUnselected();
    target->BeforeSelected();
    // A hop still running is stopped first, so that two never drive the figure together.
    MovePlayerTowardsButtonToken.Cancel();
    MovePlayerTowardsButtonToken =
        CallbackManager::PeriodicCallback(this, MID_MOVE_PLAYER_TOWARDS_BUTTON, MID_ON_MAP_SELECT_FINISH,
                                          MainMenuConstants::PLAYER_MOVE_DURATION, false);
}

void MainMenuController::SelectMap(int nextId) {
    // The hop starts from the button selected now, whatever previousMapID held before.
    if (MapSelectorButtonBase* selected = currentlySelectedButton.Get()) previousMapID = selected->MapID;
    newMapID = nextId;
    SelectMap();
    EventQueue::PointerPressListeners().Add(this);
}

void MainMenuController::OnUnlockAnimationFinished(int mapID) { SelectMap(mapID); }

void MainMenuController::OnCallback(int methodID, float time) {
    if (callbackDisabled) {
        FreeTokens();
        return;
    }
    switch (methodID) {
    case MID_MOVE_CAMERA:
        MoveCamera();
        break;
    case MID_SELECT_MAP:
        SelectMap();
        break;
    case MID_MOVE_PLAYER_TOWARDS_BUTTON:
        MovePlayerTowardsButton(time);
        break;
    case MID_ON_MAP_SELECT_FINISH:
        OnMapSelectFinish();
        break;
    default:
        break;
    }
}

void MainMenuController::MoveCamera() {
    Engine::Camera* camera = Cam.Get();
    if (camera == nullptr) return;
    Engine::Transform& transform = camera->GetTransform();
    // vToMove is the distance for one update, not a speed per second.
    const Engine::Vector3 target = transform.Position() + vToMove;
    const float lastX = MapPath.empty() ? 0.0f : MapPath.back().x;
    const float tx = Engine::Math::Clamp(target.x, 0.0f, lastX);
    // Inside the path the camera follows the drag; past an end it springs back.
    const float x = Engine::Math::SmoothDamp(target.x, tx, camTarPosX, MainMenuConstants::CAMERA_ELASITICITY,
                                             Engine::Math::Infinity, Engine::Time::DeltaTime());
    transform.SetPosition({x, target.y, target.z});
    // The drag fades with each call, so the path glides on after release: 0.5 becomes 0.49, then
    // 0.4802.
    vToMove = vToMove * MainMenuConstants::CAMERA_DRAG_RATE;
}

void MainMenuController::SetHighlightAlpha(float alpha) {
    Engine::SpriteDrawer* highlight = ButtonHighlight.Get();
    if (highlight == nullptr) return;
    Engine::Color color = ButtonHighLightColor;
    color.a = alpha;
    highlight->SetColor(color);
}

void MainMenuController::MovePlayerTowardsButton(float t) {
    EventQueue::NotifyOnPlayerJumpTimeChanged(t);
    // The sine adds an arc to the straight line: 0 at both ends and 1 unit high at t = 0.5.
    if (Engine::Transform* figure = PlayerQuabb.Get())
        figure->SetPosition(Engine::Vector3::Lerp(startPosition, endPosition, t) +
                            Engine::Vector3{0.0f, std::sin(std::numbers::pi_v<float> * t), 0.0f});
    // The camera gets a growing share of the distance left, a quarter of it at t = 0.5, so it
    // starts gently. MoveCamera applies the value on its next call.
    if (Engine::Camera* camera = Cam.Get())
        vToMove.x = (endPosition.x - camera->GetTransform().Position().x) * t * 0.5f;
    // The highlight fades out on the old button and in on the new one: alpha is 0.5 at t = 0.25, 0
    // at the middle and 0.5 again at t = 0.75.
    if (t < 0.5f) {
        SetHighlightAlpha(Engine::Math::Lerp(1.0f, 0.0f, 2.0f * t));
        return;
    }
    // The highlight moves once, in the first step of the second half, while it is nearly
    // invisible.
    if (shouldSwitchHighlightPosition) {
        shouldSwitchHighlightPosition = false;
        if (Engine::Transform* highlight = ButtonHighlightTransform.Get())
            highlight->SetPosition(endPosition);
    }
    SetHighlightAlpha(Engine::Math::Lerp(0.0f, 1.0f, 2.0f * t - 1.0f));
}

void MainMenuController::OnMapSelectFinish() {
    // A time of -1 lies outside the hop's 0 to 1 and marks that no jump is under way.
    EventQueue::NotifyOnPlayerJumpTimeChanged(-1.0f);
    MapSelectorButtonBase* old = currentlySelectedButton.Get();
    MapSelectorButtonBase* target = clickedButtonOnMDown.Get();
    // The old button is cleared before the target is set. When both are the same button, as on the
    // first placement, it ends up selected.
    if (old != nullptr) old->IsSelected(false);
    if (target != nullptr) target->IsSelected(true);
    currentlySelectedButton = target;
    if (target == nullptr) return;
    const Engine::Vector3 position = target->GetTransform().Position();
    SetHighlightAlpha(1.0f);
    if (Engine::Transform* highlight = ButtonHighlightTransform.Get()) highlight->SetPosition(position);
    shouldSwitchHighlightPosition = false;
    // The pull left from the last hop step would otherwise carry the camera past the button.
    vToMove.x = 0.0f;
    if (Engine::Transform* figure = PlayerQuabb.Get()) figure->SetPosition(position);
    if (Engine::Camera* camera = Cam.Get()) {
        Engine::Transform& view = camera->GetTransform();
        Engine::Vector3 at = view.Position();
        // Only x is changed, so the camera keeps its height and depth.
        at.x = position.x;
        view.SetPosition(at);
    }
}

MapSelectorButtonBase* MainMenuController::ButtonUnder(const Engine::Vector3& screenPoint) {
    Engine::Camera* camera = Cam.Get();
    if (camera == nullptr) return nullptr;
    ray = camera->RayAtScreen({screenPoint.x, screenPoint.y, 0.0f});
    // The hit stays in rayinfo because the press and release handlers test it right after this
    // call.
    rayinfo = Engine::PhysicsWorld3D::Raycast(ray.origin, ray.direction);
    Engine::BoxShape3D* collider = rayinfo.collider.Get();
    return collider != nullptr ? collider->Owner().GetComponent<MapSelectorButtonBase>() : nullptr;
}

void MainMenuController::OnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position) {
    // The first pointer down owns the gesture until it is released, and other fingers are ignored
    // meanwhile.
    if (MainTouchID == -1) MainTouchID = id;
    if (id != MainTouchID) return;
    if (LoadingHandler::IsLoading()) return;
    if (!isGUIHit) {
        MapSelectorButtonBase* button = ButtonUnder(position);
        // During a hop clickedButtonOnMDown is the landing target, so a press must not overwrite
        // it.
        if (rayinfo && !IsHopping()) {
            clickedButtonOnMDown = button;
            wasButtonHitOnClickDown = button != nullptr;
        }
    }
    lastMousePos = position;
}

void MainMenuController::OnPointerMove(int id, bool isGUIHit, const Engine::Vector3& position) {
    if (id != MainTouchID || LoadingHandler::IsLoading()) return;
    if (!isGUIHit) {
        const float width = static_cast<float>(Engine::Screen::Width());
        // The camera moves against the finger so that the path follows it: 100 pixels to the right
        // on a 1000 pixel wide screen gives -1.
        vToMove = {-(position.x - lastMousePos.x) / width * MainMenuConstants::CAMERA_MOVE_SPEED, 0.0f, 0.0f};
    }
    // The position is noted over the GUI too, so a drag that leaves it doesn't begin with a jump.
    lastMousePos = position;
}

void MainMenuController::OnPointerRelease(int id, const Engine::Vector3& position) {
    if (id != MainTouchID) return;
    if (!LoadingHandler::IsLoading()) {
        MapSelectorButtonBase* button = ButtonUnder(position);
        // A tap must end on the button it began on. The flag is needed as well, because SelectMap
        // also writes clickedButtonOnMDown and a match alone doesn't prove a press.
        if (rayinfo && !IsHopping() && button != nullptr && button == clickedButtonOnMDown.Get() &&
            wasButtonHitOnClickDown) {
            AudioManager::PlaySound("Assets/SFX/button.wav");
            MapSelectorButtonBase* selected = currentlySelectedButton.Get();
            if (button->IsBeingUnlocked()) {
                // Only the sound.
            } else if (button->IsLocked) {
                button->Hit();
                // The refusal never sounds twice at once.
                if (!nono.IsPlaying()) nono = AudioManager::PlaySound("Assets/SFX/quabb_no-no.wav");
            } else if (selected != nullptr && button->MapID == selected->MapID) {
                StartCurrentMap();
            } else {
                // With nothing selected both ids are equal, and SelectMap places the figure
                // without a hop.
                previousMapID = selected != nullptr ? selected->MapID : button->MapID;
                newMapID = button->MapID;
                SelectMap();
            }
        }
    }
    // The gesture ends even while loading; otherwise MainTouchID would keep the next pointer from
    // being accepted.
    wasButtonHitOnClickDown = false;
    MainTouchID = -1;
}

} // namespace Quabb
