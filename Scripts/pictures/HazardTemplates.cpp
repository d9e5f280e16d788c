/*
 * Builds hazards from child objects, sprites, box shapes and behaviour components. Register ties
 * the bullet and hit effect builders to their template paths, while the other public methods
 * furnish a root the caller supplies. AddToPieces looks up the marked pieces under that root, so
 * they have to exist before it runs. Parts are placed relative to their parent, and the sorting
 * orders decide which part covers which.
 */
#include "Scripts/pictures/HazardTemplates.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/Shapes2D.h"
#include "Engine/render/SpriteDrawer.h"
#include "Scripts/pictures/GamePictures.h"
#include "Scripts/pictures/HazardPictures.h"
#include "Scripts/hazards/KillTrigger.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/effects/TurretBulletHitEffect.h"
#include "Scripts/hazards/TurretfieldBullet.h"
#include "Scripts/hazards/TurretfieldTurret.h"
#include "Scripts/hazards/VentillatorAnimator.h"
#include "Scripts/hazards/WallDestructor.h"

#include <string>
#include <vector>

namespace Quabb {

namespace {

// Sorting orders: platform pieces draw at 0 and the character at 10.
constexpr int kBehindOrder = 1;
// Leaves order 2 free for the fan's rotor, which draws one step above its housing.
constexpr int kHazardOrder = 3;
// Above the character's 10, so a bolt passes in front of it; the hit effect adds one and covers
// the bolt at 13.
constexpr int kShotOrder = 12;

// The position is local to the parent, so parts go along when a piece is moved.
Engine::SceneObject* Child(Engine::SceneObject& parent, const char* name, Engine::Vector3 at) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name, parent.GetTransform());
    child->GetTransform().SetLocalPosition(at);
    return child;
}

Engine::SpriteDrawer* Draw(Engine::SceneObject& object, Engine::Sprite* sprite, int order,
                           Engine::Color color = Engine::Color(1, 1, 1)) {
    auto* drawer = object.AddComponent<Engine::SpriteDrawer>(sprite);
    drawer->SetSortingOrder(order);
    drawer->SetColor(color);
    return drawer;
}

// A trigger box only reports overlaps, while a box with trigger false is solid.
Engine::BoxShape2D* Box(Engine::SceneObject& object, Engine::Vector2 size, Engine::Vector2 offset,
                        bool trigger) {
    auto* box = object.AddComponent<Engine::BoxShape2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetTrigger(trigger);
    return box;
}

// A dynamic body that gravity leaves alone: whatever moves the object carries its colliders,
// and contacts with standing colliders are reported.
void CarriedBody(Engine::SceneObject& object) {
    auto* body = object.AddComponent<Engine::Body2D>();
    body->SetKind(Engine::BodyKind::Dynamic);
    body->SetGravityScale(0.0f);
    body->SetFreezeRotation(true);
}

void BuildBullet(Engine::SceneObject& root) {
    root.AddComponent<TurretfieldBullet>();
    CarriedBody(root);
    // The bolt lies along x and the bullet flies turned upright.
    Box(root, Engine::Vector2(0.5f, 0.14f), Engine::Vector2(), true);
    Draw(root, HazardPictures::Bolt(), kShotOrder);
}

void BuildHitEffect(Engine::SceneObject& root) {
    root.AddComponent<TurretBulletHitEffect>();
    Draw(root, HazardPictures::Spark(), kShotOrder + 1);
}

// The turret hangs over the piece's centre, at x 0. Post, arm and head all derive their height
// from TurretHeight, so changing that constant moves them together.
void AddTurret(Engine::SceneObject& piece) {
    const Engine::Color post(0.3f, 0.33f, 0.36f);
    // A post at the piece's edge holds the turret out over the field.
    Engine::SceneObject* pole = Child(piece, "TurretPost", Engine::Vector3(0.42f, 0.0f, 0.0f));
    // The y scale is 2.0 + 0.3 = 2.3, the same sum as the arm's offset of 2.22 plus its scale of
    // 0.08; change one and the other has to follow.
    pole->GetTransform().SetLocalScale(Engine::Vector3(0.1f, HazardTemplates::TurretHeight + 0.3f, 1.0f));
    Draw(*pole, GamePictures::Standing(), kBehindOrder, post);
    Engine::SceneObject* arm =
        Child(piece, "TurretArm", Engine::Vector3(0.22f, HazardTemplates::TurretHeight + 0.22f, 0.0f));
    arm->GetTransform().SetLocalScale(Engine::Vector3(0.45f, 0.08f, 1.0f));
    Draw(*arm, GamePictures::Standing(), kBehindOrder, post);
    Engine::SceneObject* head =
        Child(piece, "Turret", Engine::Vector3(0.0f, HazardTemplates::TurretHeight, 0.0f));
    head->GetTransform().SetLocalScale(Engine::Vector3(0.9f, 0.9f, 1.0f));
    head->AddComponent<TurretfieldTurret>();
    Draw(*head, HazardPictures::TurretHead(), kHazardOrder);
}

// The trigger reaches from x -0.5 to 0.5 and from y 0 to 0.4, as its offset of 0.2 is half its
// height. Mined pieces one unit apart therefore leave no gap between their triggers.
void AddMine(Engine::SceneObject& piece) {
    Engine::SceneObject* mine = Child(piece, "Mine", Engine::Vector3(0.0f, 0.0f, 0.0f));
    mine->AddComponent<KillTrigger>()->PlatformType = PlatformTypes::Minefield;
    // The whole piece is dangerous, not just the mine on it.
    Box(*mine, Engine::Vector2(1.0f, 0.4f), Engine::Vector2(0.0f, 0.2f), true);
    // The picture sits on a child of its own so that the scale of 1.4 enlarges it alone and the
    // trigger keeps its size.
    Engine::SceneObject* look = Child(*mine, "Look", Engine::Vector3(0.0f, 0.0f, 0.0f));
    look->GetTransform().SetLocalScale(Engine::Vector3(1.4f, 1.4f, 1.0f));
    Draw(*look, HazardPictures::Mine(), kBehindOrder);
}

// The rotor is made before the animator because the animator is given its transform. Housing and
// rotor are separate objects, so the rotor can be turned while the housing stands still.
void AddFan(Engine::SceneObject& piece) {
    Engine::SceneObject* fan = Child(piece, "Fan", Engine::Vector3(0.0f, 0.0f, 0.0f));
    Draw(*fan, HazardPictures::FanHousing(), kBehindOrder);
    Engine::SceneObject* rotor = Child(*fan, "Rotor", Engine::Vector3(0.0f, 0.4f, 0.0f));
    Draw(*rotor, HazardPictures::Rotor(), kBehindOrder + 1);
    auto* animator = fan->AddComponent<VentillatorAnimator>();
    animator->RotationTarget = &rotor->GetTransform();
}

// Gathers the pieces before the first call, because add hangs new children into the hierarchy
// being searched. Without a matching piece nothing happens. Earlier additions are not looked for,
// so a second run on the same root would double the hazards.
template <class Marker> void ForEachPiece(Engine::SceneObject& root, void (*add)(Engine::SceneObject&)) {
    std::vector<Marker*> pieces;
    root.GetComponentsInChildren<Marker>(true, pieces);
    for (Marker* piece : pieces)
        add(piece->Owner());
}

} // namespace

// The paths come from the components that the builders add, which keeps one definition for each
// key. Call this before a template is asked for by path.
void HazardTemplates::Register() {
    Engine::Templates::Register(std::string(TurretfieldBullet::TemplatePath), BuildBullet);
    Engine::Templates::Register(std::string(TurretBulletHitEffect::TemplatePath), BuildHitEffect);
}

// Kinds without a case leave the root unchanged.
void HazardTemplates::AddToPieces(Engine::SceneObject& root, PlatformTypes kind) {
    switch (kind) {
    case PlatformTypes::Turretfield:
        // A turret over every unit of the field, the middle ones copied as the platform grows.
        ForEachPiece<PlatformStart>(root, AddTurret);
        ForEachPiece<PlatformMiddle>(root, AddTurret);
        ForEachPiece<PlatformEnd>(root, AddTurret);
        break;
    case PlatformTypes::Minefield:
        ForEachPiece<PlatformStart>(root, AddMine);
        ForEachPiece<PlatformMiddle>(root, AddMine);
        ForEachPiece<PlatformEnd>(root, AddMine);
        break;
    case PlatformTypes::Ventillator:
        // The start and end pieces carry no fan, so there are as many fans as middle pieces.
        ForEachPiece<PlatformMiddle>(root, AddFan);
        break;
    default:
        break;
    }
}

// One trigger on the root covers the whole wall, and each stone has a solid box of its own on a
// child.
void HazardTemplates::BuildWall(Engine::SceneObject& root) {
    root.AddComponent<WallDestructor>();
    // The wall is the middle unit of the platform's two; it rises out of the pit.
    constexpr float stone = 0.5f;
    // Twelve rows of 0.5 make 6 units, so the wall reaches from y -3 to 3 and its trigger is
    // centred at y 0.
    constexpr float bottom = -3.0f;
    Box(root, Engine::Vector2(1.0f, stone * WallRows),
        Engine::Vector2(1.0f, bottom + stone * WallRows * 0.5f), true);
    const Engine::Color base = GamePictures::KindColor(PlatformTypes::Wall);
    for (int row = 0; row < WallRows; ++row) {
        // Every other row is shifted by half a stone, with half stones at its ends.
        const bool shifted = row % 2 == 1;
        // The added half row gives a stone's centre: row 0 lies at -2.75 and row 11 at 2.75.
        const float y = bottom + stone * (static_cast<float>(row) + 0.5f);
        // Both layouts fill one unit: 0.5 + 0.5, or 0.25 + 0.5 + 0.25 in a shifted row.
        const int count = shifted ? 3 : 2;
        for (int i = 0; i < count; ++i) {
            float x = 0.5f + stone * (static_cast<float>(i) + 0.5f);
            float width = stone;
            if (shifted) {
                width = i == 1 ? stone : stone * 0.5f;
                // The shifted centres are 0.625, 1.0 and 1.375, which puts the joints at 0.75 and
                // 1.25, away from the plain rows' joint at 1.0.
                x = i == 0 ? 0.5f + stone * 0.25f : (i == 1 ? 1.0f : 1.5f - stone * 0.25f);
            }
            Engine::SceneObject* piece = Child(root, "Stone", Engine::Vector3(x, y, 0.0f));
            // The picture is already half a unit wide, so a full stone has scale 1 and a half
            // stone 0.25 / 0.5 = 0.5.
            piece->GetTransform().SetLocalScale(Engine::Vector3(width / stone, 1.0f, 1.0f));
            // Slightly different shades, so the wall reads as stones.
            const float k = 0.9f + 0.1f * static_cast<float>((row * 7 + i * 3) % 4) / 3.0f;
            // The shade follows from row and stone number, so the wall looks the same each time.
            // Row 1, stone 2 gives 13 % 4 = 1 and k of about 0.933; k stays between 0.9 and 1.0.
            Draw(*piece, HazardPictures::Stone(), kHazardOrder,
                 Engine::Color(base.r * k + 0.25f, base.g * k + 0.25f, base.b * k + 0.25f));
            // At 0.45 high on a spacing of 0.5, the boxes of neighbouring rows start 0.05 apart
            // instead of touching.
            Box(*piece, Engine::Vector2(stone * 0.9f, stone * 0.9f), Engine::Vector2(), false);
        }
    }
}

// The body goes on the root, which is what moves, and the box on a child. The box spans y 0.1 to
// 0.9, so its lower edge clears the ground by 0.1.
void HazardTemplates::AddCharacterCollider(Engine::SceneObject& root) {
    CarriedBody(root);
    Engine::SceneObject* body = Child(root, "Collider", Engine::Vector3());
    // Set on the child alone, so the root keeps its own layer.
    body->SetLayer(CharacterLayer);
    // Lifted off the ground it runs on, so running touches nothing.
    Box(*body, Engine::Vector2(0.7f, 0.8f), Engine::Vector2(0.0f, 0.5f), true);
}

} // namespace Quabb
