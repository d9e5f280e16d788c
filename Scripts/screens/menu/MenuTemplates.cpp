/*
 * Builds the menu's object trees in code, with their pictures, animator state machines and the
 * references their components need. RegisterMenuTemplates stores three builders under template
 * paths, and each fills the root object it is handed. BuildMenuFigure is not registered: its
 * caller passes the figure in and gets the accessory objects back through the list. Clips find
 * their targets by child path and transitions find parameters by hash, so child names, parameter
 * names and the shared hash functions have to agree.
 */
#include "Scripts/screens/menu/MenuTemplates.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/physics/BoxShape3D.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/StateAnimator.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/GamePictures.h"
#include "Scripts/player/PlayerAnimatorController.h"
#include "Scripts/screens/QuabbButtonTemplate.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/menu/LockIdleStateMachine.h"
#include "Scripts/screens/menu/MainMenuGUI.h"
#include "Scripts/screens/menu/MainMenuPlayer.h"
#include "Scripts/screens/menu/MapSelectorButtonBase.h"
#include "Scripts/screens/menu/MenuSelectorPlayer.h"
#include "Scripts/screens/menu/SelectorStar.h"

#include <cmath>
#include <string>

namespace Quabb::UI {

namespace {

using Parts::Place;
using Direction = Vexo::UI::HerpElement::Direction;
using Test = Engine::Condition::Test;

// Null without the content bundle; the trees are still built in full, with drawers that hold no
// sprite.
Engine::Sprite* Picture(std::string_view path) {
    return BundlePictures::Available() ? BundlePictures::Sprite(path) : nullptr;
}

Engine::SceneObject* Child(Engine::SceneObject& parent, const std::string& name, Engine::Vector3 position,
                           float scale) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name, parent.GetTransform());
    child->GetTransform().SetLocalPosition(position);
    child->GetTransform().SetLocalScale({scale, scale, 1.0f});
    return child;
}

// The map button layers its pictures by this order: face 4, stars 6, lock 7, form icon 8.
Engine::SpriteDrawer* Draw(Engine::SceneObject& object, Engine::Sprite* sprite, int order) {
    auto* drawer = object.AddComponent<Engine::SpriteDrawer>(sprite);
    drawer->SetSortingOrder(order);
    return drawer;
}

// A z rotation as the two quaternion curves a clip plays.
void Tilt(Engine::ClipInfo& clip, const std::string& path, std::initializer_list<Engine::CurveKey> degrees) {
    Engine::Curve z, w;
    for (const Engine::CurveKey& key : degrees) {
        // A quaternion holds the sine and cosine of half the angle, in radians. A key of 16
        // degrees gives half = 0.1396, so z is about 0.139 and w about 0.990.
        const float half = key.value * 0.5f * 0.017453292f;
        z.AddKey(key.time, std::sin(half));
        w.AddKey(key.time, std::cos(half));
    }
    clip.SetCurve(path, Engine::CurveProperty::RotationZ, z);
    clip.SetCurve(path, Engine::CurveProperty::RotationW, w);
}

// The caller adds curves and hooks to the returned state before moving it into the animator.
Engine::AnimatorState State(const std::string& name, float length, bool loop) {
    Engine::AnimatorState state;
    state.name = name;
    state.clip.name = name;
    state.clip.length = length;
    state.clip.loop = loop;
    return state;
}

// The lock: three idle wobbles, a shake when knocked on, and the opening that ends the machine.
void BuildLock(Engine::SceneObject& lockObject) {
    auto* animator = lockObject.AddComponent<Engine::StateAnimator>();
    auto* machine = lockObject.AddComponent<LockIdleStateMachine>();
    (void)machine;
    // The clips address this child by the name "Picture". Its height of 0.02 and scale of 0.56 are
    // also the first keys of the Open curves, so change them together or the lock jumps when it
    // starts to open.
    Engine::SceneObject* picture = Child(lockObject, "Picture", {0.0f, 0.02f, 0.0f}, 0.56f);
    Draw(*picture, Picture("Pictures/Icons/Lock.png"), 7);
    animator->AddParameter("IdleIndex", Engine::ParameterKind::Int);
    animator->AddParameter("Hit", Engine::ParameterKind::Trigger);
    animator->AddParameter("Open", Engine::ParameterKind::Trigger);
    // The hook finds its machine through the animator it is handed, not through a captured
    // pointer, so a copy of the lock reaches its own component. That needs both components on the
    // same object.
    const auto exit = [](Engine::StateAnimator& a, int) {
        if (auto* lock = a.Owner().GetComponent<LockIdleStateMachine>()) lock->OnStateExit(a);
    };
    const float wobble[3] = {0.0f, 5.0f, -7.0f};
    const float lengths[3] = {1.6f, 1.2f, 2.0f};
    int idle[3] = {};
    for (int i = 0; i < 3; ++i) {
        Engine::AnimatorState state = State("Idle" + std::to_string(i), lengths[i], true);
        // Each wobble peaks halfway and ends upright: Idle2 leans to -7 degrees at 1.0 and is back
        // at 0 at 2.0. Idle0 has a wobble of 0 and simply stands still for 1.6.
        Tilt(state.clip, "Picture", {{0.0f, 0.0f}, {lengths[i] * 0.5f, wobble[i]}, {lengths[i], 0.0f}});
        state.onExit = exit;
        idle[i] = animator->AddState(std::move(state));
    }
    // The swings shrink from 16 degrees to 0, so the shake ends upright, just where Idle0 begins.
    Engine::AnimatorState hit = State("Hit", 0.36f, false);
    Tilt(hit.clip, "Picture",
         {{0.0f, 0.0f}, {0.06f, 16.0f}, {0.15f, -14.0f}, {0.24f, 9.0f}, {0.3f, -4.0f}, {0.36f, 0.0f}});
    hit.onExit = exit;
    const int hitState = animator->AddState(std::move(hit));
    Engine::AnimatorState open = State("Open", 0.6f, false);
    // While opening, the lock grows from 0.56 to 0.95 and rises to 0.45. It stays opaque until
    // 0.25 and has faded out by 0.6.
    open.clip.SetCurve("Picture", Engine::CurveProperty::ScaleX,
                       Engine::Curve{{0.0f, 0.56f}, {0.2f, 0.7f}, {0.6f, 0.95f}});
    open.clip.SetCurve("Picture", Engine::CurveProperty::ScaleY,
                       Engine::Curve{{0.0f, 0.56f}, {0.2f, 0.7f}, {0.6f, 0.95f}});
    open.clip.SetCurve("Picture", Engine::CurveProperty::PositionY,
                       Engine::Curve{{0.0f, 0.02f}, {0.6f, 0.45f}});
    open.clip.SetCurve("Picture", Engine::CurveProperty::SpriteColorA,
                       Engine::Curve{{0.0f, 1.0f}, {0.25f, 1.0f}, {0.6f, 0.0f}});
    open.onExit = exit;
    const int openState = animator->AddState(std::move(open));
    Engine::AnimatorState opened = State("Opened", 1.0f, false);
    // Opened has no curves and no way out; entering it is how the machine reports that the opening
    // has played through.
    opened.onEnter = [](Engine::StateAnimator& a, int) {
        if (auto* lock = a.Owner().GetComponent<LockIdleStateMachine>()) lock->OnStateMachineExit(a);
    };
    const int openedState = animator->AddState(std::move(opened));
    const int index = LockIdleStateMachine::IdleHash();
    // An idle change waits for the end of the running clip, when the tilt is back at 0, so the
    // picture does not snap. With IdleIndex at 2, Idle0 first plays out its 1.6 and then moves to
    // Idle2.
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
            if (from != to)
                animator->AddTransition(
                    {idle[from], idle[to], {{index, Test::Equals, static_cast<float>(to)}}, true, 1.0f});
    // A knock cuts in at once, without waiting for the clip's end, and a new knock during the
    // shake starts it again.
    for (int from : {idle[0], idle[1], idle[2], hitState})
        animator->AddTransition({from, hitState, {{MapSelectorButtonBase::HitHash(), Test::IsTrue}}});
    animator->AddTransition({hitState, idle[0], {}, true, 1.0f});
    // Opening may also cut in on a shake. Open is not among the sources here or in the loop above,
    // so neither a knock nor a second unlock can interrupt it.
    for (int from : {idle[0], idle[1], idle[2], hitState})
        animator->AddTransition({from, openState, {{MapSelectorButtonBase::UnlockHash(), Test::IsTrue}}});
    animator->AddTransition({openState, openedState, {}, true, 1.0f});
}

// One map button: face, level number, lock, form icon and three stars, hit by 3D rays.
void BuildMapButton(Engine::SceneObject& root) {
    auto* button = root.AddComponent<MapSelectorButtonBase>();
    auto* box = root.AddComponent<Engine::BoxShape3D>();
    box->SetSize({0.9f, 0.9f, 0.2f});
    Engine::SceneObject* face = Child(root, "ButtonMiddle", {}, 0.66f);
    button->ButtonMiddle = Draw(*face, Picture("Pictures/Menu/MapButtonUnlocked.png"), 4);

    // The label needs a rectangle transform and a surface of its own to stand among the sprites.
    // At a scale of 0.01 its 120 by 70 rectangle covers 1.2 by 0.7 units.
    Engine::SceneObject* number =
        Engine::SceneObject::Create("LevelNumber", root.GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rect = number->GetRectangleTransform();
    rect->SetSizeDelta({120.0f, 70.0f});
    number->GetTransform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    number->GetTransform().SetLocalScale({0.01f, 0.01f, 1.0f});
    auto* surface = number->AddComponent<Engine::Surface>();
    surface->SetMode(Engine::SurfaceMode::WorldSpace);
    auto* label = number->AddComponent<Engine::Label>();
    label->SetFontSize(40);
    label->SetAlignment(Engine::TextAlign::MiddleCenter);
    label->SetColor(Engine::Color{0.36f, 0.2f, 0.05f, 1.0f});
    // Keeps the label out of UI raycasts; the box on the root is what gets hit.
    label->SetRaycastTarget(false);
    button->LevelNumberText = label;

    Engine::SceneObject* lock = Child(root, "Lock", {}, 1.0f);
    BuildLock(*lock);
    // BuildLock has to run first, as it adds the animator fetched here.
    button->LockAnimator = lock->GetComponent<Engine::StateAnimator>();

    Engine::SceneObject* icon = Child(root, "FormIcon", button->defaultRenderPosition, 0.14f);
    // The icon starts hidden and without a sprite; the button keeps the drawer so that a picture
    // can be set later.
    button->FormUnlockRender = Draw(*icon, nullptr, 8);
    icon->SetActive(false);

    // The stars go in from left to right, so Stars[0] is the left one, and the middle one hangs
    // 0.06 lower than its neighbours.
    const float xs[3] = {-0.25f, 0.0f, 0.25f};
    const float ys[3] = {-0.47f, -0.53f, -0.47f};
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject* starObject =
            Child(root, "Star" + std::to_string(i + 1), {xs[i], ys[i], 0.0f}, 0.17f);
        auto* star = starObject->AddComponent<SelectorStar>();
        star->StarSprite = Draw(*starObject, Picture("Pictures/UI/StarEmpty.png"), 6);
        button->Stars.emplace_back(star);
    }
}

// The panels' figure: one standing variant per form, inactive until chosen.
void BuildMainMenuPlayer(Engine::SceneObject& root) {
    auto* player = root.AddComponent<MainMenuPlayer>();
    std::vector<Engine::SceneObject*> accessories;
    for (int f = static_cast<int>(PlayerForms::Humanoid); f < PlayerFormCount; ++f) {
        Engine::SceneObject* variant =
            Engine::SceneObject::Create("Variant" + std::to_string(f), root.GetTransform());
        auto* animator = variant->AddComponent<Engine::StateAnimator>();
        animator->AddParameter("JumpTime", Engine::ParameterKind::Float, -1.0f);
        animator->AddState(State("Stand", 1.0f, true));
        // The list is reused, so it must be emptied or the previous form's objects would be
        // grouped again.
        accessories.clear();
        GamePictures::AddFormModel(*variant, static_cast<PlayerForms>(f), accessories);
        // Group i gathers the i-th accessory of every form that has one. If one form brings 3 and
        // the next 5, the groups grow to 5 and the last two hold objects of the second form only.
        // They are never shrunk, which would drop objects of earlier forms.
        if (player->Accessories.size() < accessories.size()) player->Accessories.resize(accessories.size());
        for (std::size_t i = 0; i < accessories.size(); ++i)
            player->Accessories[i].emplace_back(accessories[i]);
        variant->SetActive(false);
    }
}

// The wide buttons carry a label; the round one an icon.
Engine::PushButton* WideButton(Engine::Transform& parent, const std::string& name, std::string_view picture,
                               const std::string& text, const Place& place, int size) {
    Engine::PushButton* button = Parts::Button(parent, name, picture, place, true);
    // The label is inset from the button and raised by 5: a 340 by 130 button gets a 320 by 120
    // text box.
    Parts::Text(button->GetTransform(), "Label", text, size, Engine::TextAlign::MiddleCenter,
                Parts::kTextLight,
                Place{{0.5f, 0.5f}, {0.0f, 5.0f}, {place.size.x - 20.0f, place.size.y - 10.0f}});
    return button;
}

// The row along the bottom edge: Endless, Play, Settings; the title in the top left corner.
void BuildMainMenuGUI(Engine::SceneObject& root) {
    Engine::RectangleTransform* whole = root.GetRectangleTransform();
    // Anchors in opposite corners with a zero size delta make the panel fill its parent at any
    // size.
    whole->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    whole->SetSizeDelta({0.0f, 0.0f});
    whole->SetAnchoredPosition({0.0f, 0.0f});
    auto* panel = root.AddComponent<MainMenuGUI>();

    // The row hangs from the middle of the bottom edge, 26 above it. Within its width of 1000,
    // Endless spans -475 to -185, Play -170 to 170 and Settings 211 to 329, so a wider button
    // needs its neighbours moved.
    Engine::RectangleTransform* row = Parts::Node(
        root.GetTransform(), "Buttons", Place{{0.5f, 0.0f}, {0.0f, 26.0f}, {1000.0f, 140.0f}, {0.5f, 0.0f}});
    Engine::Transform& r = row->GetTransform();
    // The label takes the text LanguageManager returns while the builder runs.
    panel->PlayButton =
        WideButton(r, "PlayButton", "Pictures/UI/ButtonGreen.png", LanguageManager::Get("play"),
                   Place{{0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 130.0f}}, 56);
    Parts::Picture(panel->PlayButton.Get()->GetTransform(), "Icon", "Pictures/Icons/Play.png",
                   Place{{0.0f, 0.5f}, {58.0f, 5.0f}, {64.0f, 64.0f}});
    Engine::PushButton* settings = Parts::Button(r, "SettingsButton", "Pictures/UI/RoundButtonBlue.png",
                                                 Place{{0.5f, 0.5f}, {270.0f, 0.0f}, {118.0f, 118.0f}});
    Parts::Picture(settings->GetTransform(), "Icon", "Pictures/Icons/Settings.png",
                   Place{{0.5f, 0.5f}, {0.0f, 3.0f}, {64.0f, 64.0f}});
    panel->SettingsButton = settings;
    Engine::PushButton* endless =
        WideButton(r, "EndlessButton", "Pictures/UI/ButtonPurple.png", LanguageManager::Get("endless_mode"),
                   Place{{0.5f, 0.5f}, {-330.0f, 0.0f}, {290.0f, 104.0f}}, 30);
    panel->EndlessButton = endless;
    panel->EndlessModeRT = endless->Owner().GetRectangleTransform();
    // The row and the title each get an element of their own, with opposite directions, and the
    // panel keeps both.
    panel->Herpderp.emplace_back(Parts::Herp(*row, static_cast<int>(Direction::Up), 0.35f));

    Engine::RectangleTransform* title = Parts::Node(
        root.GetTransform(), "Title", Place{{0.0f, 1.0f}, {24.0f, -14.0f}, {330.0f, 110.0f}, {0.0f, 1.0f}});
    Parts::Picture(title->GetTransform(), "Logo", "Pictures/UI/Logo.png",
                   Place{{0.5f, 0.5f}, {}, {330.0f, 110.0f}});
    panel->Herpderp.emplace_back(Parts::Herp(*title, static_cast<int>(Direction::Down), 0.35f));
    // The finished panel is left inactive, so whoever shows it has to activate it.
    root.SetActive(false);
}

} // namespace

// The animator sits on the Model child and its clips use an empty path, so they move Model itself
// and leave the figure's own transform to the caller.
void BuildMenuFigure(Engine::SceneObject& figure, std::vector<Engine::SceneObject*>& accessories) {
    // Curves set absolute local values, not offsets. The clips that move or scale the model are
    // therefore written from these two constants, and start from the same rest pose the child is
    // created with.
    constexpr float kScale = 0.52f;
    constexpr float kLift = 0.24f;
    Engine::SceneObject* model = Child(figure, "Model", {0.0f, kLift, 0.0f}, kScale);
    auto* animator = model->AddComponent<Engine::StateAnimator>();
    // The default of -1 lies below the -0.5 threshold, so the figure starts out idling; a default
    // of 0 would send it straight into the jump.
    animator->AddParameter("JumpTime", Engine::ParameterKind::Float, -1.0f);
    animator->AddParameter("IdleAnim", Engine::ParameterKind::Int);
    const int jumpTime = PlayerAnimatorController::JumpTimeHash();
    const int idleAnim = MenuSelectorPlayer::IdleAnimHash();
    int idle[6] = {};
    // The index of each state is the IdleAnim value that selects it, so this count and the range
    // drawn in MenuSelectorPlayer::Idle belong together.
    for (int i = 0; i < 6; ++i) {
        Engine::AnimatorState state = State("Idle" + std::to_string(i), 1.0f, true);
        Engine::ClipInfo& clip = state.clip;
        switch (i) {
        case 0:
            clip.SetCurve("", Engine::CurveProperty::PositionY,
                          Engine::Curve{{0.0f, kLift}, {0.5f, kLift + 0.04f}, {1.0f, kLift}});
            break;
        case 1:
            Tilt(clip, "", {{0.0f, 0.0f}, {0.25f, 5.0f}, {0.75f, -5.0f}, {1.0f, 0.0f}});
            break;
        case 2:
            // A squash that widens as it flattens: at 0.5 the height is about 0.484 and the width
            // 0.546, against 0.52 at rest.
            clip.SetCurve("", Engine::CurveProperty::ScaleY,
                          Engine::Curve{{0.0f, kScale}, {0.5f, kScale * 0.93f}, {1.0f, kScale}});
            clip.SetCurve("", Engine::CurveProperty::ScaleX,
                          Engine::Curve{{0.0f, kScale}, {0.5f, kScale * 1.05f}, {1.0f, kScale}});
            break;
        case 3:
            // A hop to 0.38 that lands at 0.6 and then stands until the clip ends.
            clip.SetCurve("", Engine::CurveProperty::PositionY,
                          Engine::Curve{{0.0f, kLift}, {0.3f, kLift + 0.14f}, {0.6f, kLift}, {1.0f, kLift}});
            break;
        case 4:
            Tilt(clip, "", {{0.0f, 0.0f}, {0.4f, 8.0f}, {0.7f, 8.0f}, {1.0f, 0.0f}});
            break;
        // Idle5 has no curves and stands still.
        default:
            break;
        }
        idle[i] = animator->AddState(std::move(state));
    }
    Engine::AnimatorState jump = State("Jump", 1.0f, false);
    // JumpTime, not the clock, sets the position in this clip, so the pose follows the progress
    // reported to the figure. At 0 it is stretched to about 0.58 high, at 0.5 it has its rest
    // scale, and at 1 it is squashed to about 0.46.
    jump.timeParameter = jumpTime;
    jump.clip.SetCurve("", Engine::CurveProperty::ScaleY,
                       Engine::Curve{{0.0f, kScale * 1.12f}, {0.5f, kScale}, {1.0f, kScale * 0.88f}});
    jump.clip.SetCurve("", Engine::CurveProperty::ScaleX,
                       Engine::Curve{{0.0f, kScale * 0.92f}, {0.5f, kScale}, {1.0f, kScale * 1.1f}});
    const int jumpState = animator->AddState(std::move(jump));
    for (int from = 0; from < 6; ++from) {
        // The jump starts at once from any idle. The threshold lies between the resting -1 and a
        // progress of 0, so a jump that has only just begun already counts.
        animator->AddTransition({idle[from], jumpState, {{jumpTime, Test::Greater, -0.5f}}});
        // Pose changes wait for the end of the loop, where the moving clips are back at rest.
        for (int to = 0; to < 6; ++to)
            if (from != to)
                animator->AddTransition(
                    {idle[from], idle[to], {{idleAnim, Test::Equals, static_cast<float>(to)}}, true, 1.0f});
    }
    // The jump lands in Idle0 whatever IdleAnim holds; if that is another number, the figure moves
    // on to it after one loop.
    animator->AddTransition({jumpState, idle[0], {{jumpTime, Test::Less, -0.5f}}});
    GamePictures::AddFormModel(*model, PlayerForms::Humanoid, accessories);
}

void RegisterMenuTemplates() {
    RegisterQuabbButtonTemplate();
    Engine::Templates::Register(std::string(MapSelectorButtonBase::TemplatePath), BuildMapButton);
    Engine::Templates::Register(std::string(MainMenuPlayer::TemplatePath), BuildMainMenuPlayer);
    // The panel is registered with a rectangle transform because its builder uses the root's at
    // once; the other two builders need only the default kind.
    Engine::Templates::Register(
        std::string(MainMenuGUI::TemplatePath), [](Engine::SceneObject& root) { BuildMainMenuGUI(root); },
        Engine::TransformKind::Rect);
}

} // namespace Quabb::UI
