/*
 * Builds the objects of the game scene from code: each builder receives a bare root and hangs
 * components, child objects and pictures on it. The builders are registered under their template
 * paths and run later, when a template is wanted, so registration itself creates no scene objects.
 * A terrain builder picks the platform component first, then lays three pieces, then hands the
 * root to helpers that find those pieces through their marker components. That order matters,
 * because the helpers dereference what they find without a null check. The player builder likewise
 * needs its controller before the form models, which fill the controller's accessory groups.
 */
#include "Scripts/pictures/GameTemplates.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Shapes2D.h"
#include "Engine/render/Camera.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/StateAnimator.h"
#include "Scripts/player/AnimFormChangeListener.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/app/Common.h"
#include "Scripts/effects/EffectTemplates.h"
#include "Scripts/endless/EndlessGeneratorTemplate.h"
#include "Scripts/pictures/GamePictures.h"
#include "Scripts/pictures/HazardTemplates.h"
#include "Scripts/hazards/LightningParticleController.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/platforms/PlatformMarks.h"
#include "Scripts/platforms/PlatformMole.h"
#include "Scripts/platforms/PlatformParticleController.h"
#include "Scripts/platforms/PlatformWater.h"
#include "Scripts/player/PlayerAnimatorController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "Scripts/pictures/TerrainTemplates.h"
#include "Scripts/effects/WaterSplashEffect.h"

#include <string>
#include <type_traits>

namespace Quabb {

namespace {

// The marker type does two jobs: it is the component by which the helpers below find the piece
// again, and it selects which side's picture is drawn. A marker that is neither start nor end gets
// the middle picture.
template <class Marker>
void AddPiece(Engine::SceneObject& root, const char* name, float x, PlatformTypes kind) {
    Engine::SceneObject* piece = Engine::SceneObject::Create(name, root.GetTransform());
    piece->GetTransform().SetLocalPosition(Engine::Vector3(x, 0.0f, 0.0f));
    piece->SetLayer(Layers::PLATFORM_LAYER);
    piece->AddComponent<Marker>();
    // The top of the piece is the walking surface at the platform's own height. Mole ground
    // has none: a mole walks its tunnel, every other form the straight line.
    if (kind != PlatformTypes::Minefield) {
        auto* ground = piece->AddComponent<Engine::BoxShape2D>();
        // Lowering the box by half a unit puts the top of a one-unit-high box at the piece's y =
        // 0, level with the platform root.
        ground->SetOffset(Engine::Vector2(0.0f, -0.5f));
    }
    GamePictures::AddPiece(*piece, kind,
                           std::is_same_v<Marker, PlatformStart> ? PieceSide::Start
                           : std::is_same_v<Marker, PlatformEnd> ? PieceSide::End
                                                                 : PieceSide::Middle);
    // Bolts belong to the middle piece alone; the start and end pieces of an electric field stay
    // without them.
    if (kind == PlatformTypes::ElectricField && std::is_same_v<Marker, PlatformMiddle>)
        AddLightningBolts(*piece);
}

// The tunnel a mole digs under mole ground: down at the start piece, along the middle pieces,
// up at the end piece; solid only for a mole.
void AddTunnel(Engine::SceneObject& root) {
    // With the pieces at x 0.5, 1.5 and 2.5, the three edges join in root space as (0, 0), (1,
    // -0.7), (2, -0.7), (3, 0). Both ends meet the walking line and neighbouring edges share their
    // end points, so changing one point means changing its partner or the path gets a gap.
    constexpr float depth = -0.7f;
    auto edge = [](Engine::SceneObject& piece, Engine::Vector2 a, Engine::Vector2 b) {
        auto* shape = piece.AddComponent<Engine::EdgeShape2D>();
        shape->SetPoints({a, b});
        // Edges start out disabled, so the tunnel carries nobody until they are switched on.
        shape->SetEnabled(false);
    };
    edge(root.GetComponentInChildren<PlatformStart>(true)->Owner(), {-0.5f, 0.0f}, {0.5f, depth});
    edge(root.GetComponentInChildren<PlatformMiddle>(true)->Owner(), {-0.5f, depth}, {0.5f, depth});
    edge(root.GetComponentInChildren<PlatformEnd>(true)->Owner(), {-0.5f, depth}, {0.5f, 0.0f});
}

// Where a water platform splashes.
void AddWaterParts(Engine::SceneObject& root, PlatformWater& water) {
    Engine::SceneObject* start = Engine::SceneObject::Create("StartSplash", root.GetTransform());
    // The start piece covers root x 0 to 1, so this point is its right edge, where the middle
    // stretch begins.
    start->GetTransform().SetLocalPosition(Engine::Vector3(1.0f, 0.0f, 0.0f));
    water.StartSplash = &start->GetTransform();
    // The end splash rides on the end piece, which the lay-out moves with the size.
    Engine::SceneObject& endPiece = root.GetComponentInChildren<PlatformEnd>(true)->Owner();
    Engine::SceneObject* end = Engine::SceneObject::Create("EndSplash", endPiece.GetTransform());
    // Half a unit left of the end piece's centre is the seam where the middle stretch ends: root x
    // 2 before any lay-out. It mirrors the start splash.
    end->GetTransform().SetLocalPosition(Engine::Vector3(-0.5f, 0.0f, 0.0f));
    water.EndSplash = &end->GetTransform();
}

// Decoration particles on every middle piece (the lay-out copies them with the piece), woken
// by the character's approach.
void AddDecoration(Engine::SceneObject& root, PlatformTypes kind) {
    Engine::SceneObject& middle = root.GetComponentInChildren<PlatformMiddle>(true)->Owner();
    Engine::SceneObject* decoration = Engine::SceneObject::Create("Decoration", middle.GetTransform());
    // Slightly below the piece's origin, so the particles begin just under the walking surface.
    decoration->GetTransform().SetLocalPosition(Engine::Vector3(0.0f, -0.1f, 0.0f));
    GamePictures::AddDecoration(*decoration, kind);
    root.AddComponent<PlatformParticleController>();
}

// Where a mark's bubbling sound comes from: the platform's own start.
Engine::SceneObject& SoundPlace(Engine::SceneObject& root) {
    // Creates a new child on each call, so call it once per mark and keep the result.
    return *Engine::SceneObject::Create("SoundTransform", root.GetTransform());
}

// The flag and the button ride on the end piece, which the lay-out moves with the size.
void AddFinishParts(Engine::SceneObject& root, PlatformCPEnd& finish) {
    Engine::SceneObject& endPiece = root.GetComponentInChildren<PlatformEnd>(true)->Owner();
    GamePictures::AddFlag(endPiece, 0.0f);
    Engine::Sprite* pressed = nullptr;
    // The call fills `pressed` as well as returning the drawer, so the picture can be stored in
    // ButtActive only afterwards. The button sits 0.3 units left of the flag.
    finish.butt = GamePictures::AddFinishButton(endPiece, -0.3f, pressed);
    finish.ButtActive = pressed;
    finish.SoundTransform = &SoundPlace(root).GetTransform();
}

void BuildSplash(Engine::SceneObject& root) {
    root.AddComponent<WaterSplashEffect>();
    GamePictures::AddSplash(root);
}

// Builds one terrain from its table entry. The finish id is tested before the kind, so the finish
// platform gets its own component whatever kind its entry names; otherwise water and mole ground
// have special classes and the remaining kinds share the plain Platform.
void BuildTerrain(Engine::SceneObject& root, int id) {
    const TerrainTemplates::Entry& entry = TerrainTemplates::Get(id);
    Platform* platform = nullptr;
    if (id == TerrainTemplates::FinishID) {
        platform = root.AddComponent<PlatformCPEnd>();
    } else if (entry.kind == PlatformTypes::Water) {
        platform = root.AddComponent<PlatformWater>();
    } else if (entry.kind == PlatformTypes::Minefield) {
        platform = root.AddComponent<PlatformMole>();
    } else {
        platform = root.AddComponent<Platform>();
    }
    platform->ID = id;
    platform->PlatformType = entry.kind;
    // This and the start mark are added beside the platform component rather than in place of it,
    // and before the wall's early return, so they do not depend on the pieces.
    if (entry.kind == PlatformTypes::ElectricField) root.AddComponent<LightningParticleController>();
    if (id == TerrainTemplates::StartID)
        root.AddComponent<PlatformCPStart>()->SoundTransform = &SoundPlace(root).GetTransform();
    // A wall is built whole by its own template code and gets no start, middle or end piece. It
    // must leave here, since the steps below work on those pieces.
    if (entry.kind == PlatformTypes::Wall) {
        HazardTemplates::BuildWall(root);
        return;
    }
    // The x values are the centres of one-unit pieces, so the fresh platform spans root x 0 to 3
    // without gaps. Everything after these three calls may look the pieces up.
    AddPiece<PlatformStart>(root, "Start", 0.5f, entry.kind);
    AddPiece<PlatformMiddle>(root, "Middle", 1.5f, entry.kind);
    AddPiece<PlatformEnd>(root, "End", 2.5f, entry.kind);
    HazardTemplates::AddToPieces(root, entry.kind);
    // The flag rides on the end piece, which the lay-out moves with the size.
    if (id == TerrainTemplates::FinishID) AddFinishParts(root, static_cast<PlatformCPEnd&>(*platform));
    // Asks which class was created above instead of repeating the tests on id and kind, and yields
    // null for a platform that is not a PlatformWater.
    if (auto* water = dynamic_cast<PlatformWater*>(platform)) AddWaterParts(root, *water);
    if (entry.kind == PlatformTypes::Water || entry.kind == PlatformTypes::GasField ||
        entry.kind == PlatformTypes::Ice)
        AddDecoration(root, entry.kind);
    if (entry.kind == PlatformTypes::Minefield) AddTunnel(root);
}

// One model per form: an airborne state and a running loop, switched by "JumpTime"; entering
// the loop starts the form's running sound and leaving it stops the sound.
void AddFormModels(Engine::SceneObject& root, PlayerController& player) {
    const int jumpTime = PlayerAnimatorController::JumpTimeHash();
    // Shared by all passes of the loop and cleared before each model, so index i refers to the
    // current form's own accessories.
    std::vector<Engine::SceneObject*> accessories;
    for (int f = static_cast<int>(PlayerForms::Humanoid); f < PlayerFormCount; ++f) {
        const auto form = static_cast<PlayerForms>(f);
        Engine::SceneObject* model = Engine::SceneObject::Create("Model", root.GetTransform());
        auto* animator = model->AddComponent<Engine::StateAnimator>();
        // The default of -1 already satisfies the air-to-run test below, so a model whose JumpTime
        // has not been set runs.
        animator->AddParameter("JumpTime", Engine::ParameterKind::Float, -1.0f);
        animator->AddParameter("AnimationSpeedMult", Engine::ParameterKind::Float, 1.0f);
        animator->AddParameter("IdleAnim", Engine::ParameterKind::Bool);
        Engine::AnimatorState air;
        air.name = "Air";
        air.clip.name = "Air";
        const int airState = animator->AddState(std::move(air));
        Engine::AnimatorState run;
        run.name = "Run";
        run.clip.name = "Run";
        run.clip.length = 0.4f;
        run.clip.loop = true;
        // The listener is added to the model after these callbacks are set, so it is looked up
        // when the state changes rather than captured here. Without a listener the change passes
        // silently.
        run.onEnter = [](Engine::StateAnimator& a, int) {
            if (auto* listener = a.Owner().GetComponent<AnimFormChangeListener>()) listener->OnRunEvent();
        };
        run.onExit = [](Engine::StateAnimator& a, int) {
            if (auto* listener = a.Owner().GetComponent<AnimFormChangeListener>()) listener->OnRunLeft();
        };
        const int runState = animator->AddState(std::move(run));
        using Test = Engine::Condition::Test;
        // The two tests share the threshold -0.5: JumpTime -1 leads to the run and 0 to the air.
        // At exactly -0.5 neither holds and the current state stays, so the pair cannot flip back
        // and forth on one value.
        animator->AddTransition({airState, runState, {{jumpTime, Test::Less, -0.5f}}});
        animator->AddTransition({runState, airState, {{jumpTime, Test::Greater, -0.5f}}});
        model->AddComponent<AnimFormChangeListener>()->Form = form;
        accessories.clear();
        GamePictures::AddFormModel(*model, form, accessories);
        // Accessory i of every form joins group i, so one group gathers the same slot across the
        // forms. The double bound ignores surplus accessories and lets a form with fewer leave the
        // later groups without an entry.
        for (int i = 0; i < PlayerController::AccessoryGroupCount && i < static_cast<int>(accessories.size());
             ++i)
            player.AccessoryGroup(i).emplace_back(accessories[static_cast<std::size_t>(i)]);
    }
}

void BuildPlayer(Engine::SceneObject& root) {
    root.AddComponent<PlayerSpeedController>();
    root.AddComponent<PlayerAnimatorController>();
    auto* player = root.AddComponent<PlayerController>();
    AddFormModels(root, *player);
    GamePictures::AddTrail(root);
    Engine::SceneObject* tunnel = Engine::SceneObject::Create("Tunnel", root.GetTransform());
    GamePictures::StyleTunnel(*tunnel);
    // The line drawer is fetched after styling because this builder adds none itself. The second
    // tunnel is styled the same way but not handed to the player.
    player->MinefieldBackgroundMask = tunnel->GetComponent<Engine::LineDrawer>();
    GamePictures::StyleTunnel(*Engine::SceneObject::Create("PreviousTunnel", root.GetTransform()));
    HazardTemplates::AddCharacterCollider(root);
}

void BuildCamera(Engine::SceneObject& root) {
    auto* view = root.AddComponent<Engine::Camera>();
    view->SetOrthographic(true);
    view->SetMain(true);
    view->SetClipPlanes(0.3f, 1000.0f);
    view->SetBackgroundColor(Engine::Color(0.55f, 0.75f, 0.95f));
    auto* camera = root.AddComponent<CameraController>();
    // The tiles are created at one and the same position, so their order here, left, centre,
    // right, fixes which slot of Backgrounds each one fills.
    static constexpr const char* kTiles[3] = {"BackgroundLeft", "Background", "BackgroundRight"};
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject* tile = Engine::SceneObject::Create(kTiles[i], root.GetTransform());
        // A depth of 200 lies between the clip planes 0.3 and 1000, so the sky is not clipped; the
        // low sorting order puts it behind sprites with higher orders.
        tile->GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 200.0f));
        camera->Backgrounds[static_cast<std::size_t>(i)] = &tile->GetTransform();
        auto* sky = tile->AddComponent<Engine::SpriteDrawer>(GamePictures::Sky());
        sky->SetSortingOrder(-100);
        // Every tile scrolls alike, so the strip stays seamless.
        tile->AddComponent<BackgroundUVScroller>();
    }
}

} // namespace

void RegisterGameTemplates() {
    // Each builder captures its id by value, because it runs after the loop variable is gone.
    for (int id = 0; id < TerrainTemplates::Count(); ++id)
        Engine::Templates::Register(std::string(TerrainTemplates::Get(id).path),
                                    [id](Engine::SceneObject& root) { BuildTerrain(root, id); });
    Engine::Templates::Register(std::string(PlayerController::TemplatePath), BuildPlayer);
    Engine::Templates::Register(std::string(CameraController::TemplatePath), BuildCamera);
    Engine::Templates::Register(std::string(WaterSplashEffect::TemplatePath), BuildSplash);
    RegisterEffectTemplates();
    RegisterEndlessGeneratorTemplate();
    HazardTemplates::Register();
}

} // namespace Quabb
