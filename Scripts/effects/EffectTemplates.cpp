/*
 * Builds the visual effects in code and registers them as templates under their paths. The
 * builders share one soft dot texture and one material, created on first need, and AddBurst turns
 * a small set of numbers into a configured emitter. Death effects combine such a burst with an
 * optional cover picture and leave playback to DeathEffectController; the form-change effects
 * adjust the emitter's defaults and hand their parts to their own components. AddLightningBolts
 * stands apart from the templates and decorates an object its caller already has.
 */
#include "Scripts/effects/EffectTemplates.h"

#include "Engine/core/Color32.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/ClipAnimation.h"
#include "Engine/render/Material.h"
#include "Engine/render/ParticleEmitter.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "Scripts/effects/DeathEffectController.h"
#include "Scripts/effects/FormChangeEffect.h"
#include "Scripts/effects/FormGUIChangeEffect.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/GamePictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace Quabb {

namespace {

constexpr int kDotPixels = 32;

// A white disc with a soft edge; particles and the puff tint it.
Engine::Texture* DotTexture() {
    static Engine::Ref<Engine::Texture> slot;
    // The slot is checked on each call, not just filled once, so a texture that no longer exists
    // is built again instead of being returned as null.
    if (Engine::Texture* live = slot.Get()) return live;
    Engine::Texture* texture = Engine::Texture::Create(kDotPixels, kDotPixels, "SoftDot");
    // Pixel positions run from 0 to 31, so the middle lies at 15.5, between the two central
    // pixels, which keeps the disc symmetrical.
    const float centre = (kDotPixels - 1) / 2.0f;
    for (int y = 0; y < kDotPixels; ++y) {
        for (int x = 0; x < kDotPixels; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (kDotPixels / 2.0f);
            // The dot is opaque up to d = 0.6 and fades to nothing at d = 1. At d = 0.8 the alpha
            // is 0.2 * 2.5 = 0.5, stored as 127; a corner pixel has d of about 1.37 and is clamped
            // to 0.
            const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            texture->SetPixel32(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)));
        }
    }
    texture->SetFilter(Engine::Sampling::Smooth);
    slot = texture;
    return texture;
}

Engine::Material* DotMaterial() {
    static Engine::Ref<Engine::Material> slot;
    if (Engine::Material* live = slot.Get()) return live;
    Engine::Material* material = Engine::Material::Create("Engine/AlphaBlend");
    material->SetMainTexture(DotTexture());
    slot = material;
    return material;
}

// The bursts are written as plain value lists, so the order of these fields is part of their
// meaning: swapping two floats would still compile and change every look.
struct Burst {
    Engine::Color color;
    float speed;
    float spread;
    float gravity;
    float size;
    float lifetime;
    float rate;
};

Engine::ParticleEmitter* AddBurst(Engine::SceneObject& object, const Burst& burst, float duration) {
    auto* system = object.AddComponent<Engine::ParticleEmitter>();
    system->SetSharedMaterial(DotMaterial());
    system->SetSortingOrder(30);
    system->duration = duration;
    // Emitters start out single-shot and silent. Death effects rely on this, since
    // DeathEffectController::Start plays them; callers that want looping or self-starting
    // particles switch it on after this returns.
    system->loop = false;
    system->playOnAwake = false;
    system->startColor = burst.color;
    system->startSpeed = burst.speed;
    system->spread = burst.spread;
    // Burst gravity is positive downwards, hence the sign change. Water's 9 pulls its drops down,
    // while the gas value of -0.8 becomes +0.8 and lets the smoke rise.
    system->gravity = {0.0f, -burst.gravity, 0.0f};
    system->startSize = burst.size;
    system->startLifetime = burst.lifetime;
    system->rateOverTime = burst.rate;
    // Rate times lifetime estimates how many particles live at once. Water has the highest product
    // here, 45 * 0.7 = 31.5, so the cap does not thin out the present bursts; a denser one could
    // reach it.
    system->maxParticles = 64;
    return system;
}

// What a death of each kind throws about: dust, drops, shards, fire, threads, smoke, bricks, sparks.
Burst DeathBurst(PlatformTypes kind) {
    // Values follow the field order of Burst: water has speed 4.5, spread 40, gravity 9, size
    // 0.22, lifetime 0.7 and rate 45. A kind without a case here gets the dust of the default,
    // even if it has a template path of its own.
    switch (kind) {
    case PlatformTypes::Water:
        return {{0.35f, 0.75f, 1.0f, 1.0f}, 4.5f, 40.0f, 9.0f, 0.22f, 0.7f, 45.0f};
    case PlatformTypes::Ice:
        return {{0.8f, 0.97f, 1.0f, 1.0f}, 1.2f, 180.0f, 0.0f, 0.3f, 0.9f, 30.0f};
    case PlatformTypes::Minefield:
        return {{1.0f, 0.6f, 0.15f, 1.0f}, 6.0f, 180.0f, 2.0f, 0.4f, 0.5f, 60.0f};
    case PlatformTypes::Web:
        return {{0.95f, 0.93f, 1.0f, 1.0f}, 0.8f, 180.0f, 0.0f, 0.18f, 0.9f, 30.0f};
    case PlatformTypes::Ventillator:
    case PlatformTypes::Turretfield:
        return {{0.75f, 0.78f, 0.82f, 1.0f}, 3.5f, 180.0f, 1.0f, 0.3f, 0.6f, 45.0f};
    case PlatformTypes::Wall:
        return {{0.75f, 0.3f, 0.2f, 1.0f}, 4.0f, 70.0f, 10.0f, 0.25f, 0.7f, 40.0f};
    case PlatformTypes::ElectricField:
        return {{1.0f, 0.95f, 0.35f, 1.0f}, 7.0f, 180.0f, 0.0f, 0.14f, 0.35f, 70.0f};
    case PlatformTypes::GasField:
        return {{0.55f, 0.85f, 0.3f, 0.8f}, 0.9f, 40.0f, -0.8f, 0.6f, 1.0f, 25.0f};
    default:
        return {{0.85f, 0.65f, 0.4f, 1.0f}, 3.0f, 75.0f, 6.0f, 0.25f, 0.7f, 40.0f};
    }
}

// The character's stop and the pause panel wait this long after a death.
constexpr float kDeathLength = 1.0f;

// A cover thrown over the character as it dies: it spreads over it in the first part of the
// death (while a web run slows to a stop) and holds it until the effect ends.
void AddCover(Engine::SceneObject& root, std::string_view picturePath, float width, float opacity) {
    Engine::Sprite* picture = BundlePictures::Sprite(picturePath);
    // Without its picture the effect simply has no cover and no clip; its length then comes from
    // the particle duration, which is also kDeathLength.
    if (picture == nullptr) return;
    Engine::SceneObject* cover = Engine::SceneObject::Create("Cover", root.GetTransform());
    cover->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    cover->AddComponent<Engine::SpriteDrawer>(picture)->SetSortingOrder(32);
    // Turns the wanted width into a scale for this picture. One that is 3 units wide with a width
    // of 1.5 gets 0.5, so it grows from 0.15 to 0.5 in 0.4 s. Height uses the same factor, which
    // keeps the proportions.
    const float scale = width / picture->LocalBounds().Size().x;
    Engine::ClipInfo clip;
    clip.name = "Cover";
    clip.length = kDeathLength;
    // Curves find their target by name, so this text must match the name of the child object
    // created above.
    clip.SetCurve("Cover", Engine::CurveProperty::ScaleX,
                  Engine::Curve::Linear(0.0f, 0.3f * scale, 0.4f, scale));
    clip.SetCurve("Cover", Engine::CurveProperty::ScaleY,
                  Engine::Curve::Linear(0.0f, 0.3f * scale, 0.4f, scale));
    clip.SetCurve("Cover", Engine::CurveProperty::SpriteColorA,
                  Engine::Curve::Linear(0.0f, 0.2f, 0.3f, opacity));
    root.AddComponent<Engine::ClipAnimation>(clip);
}

void BuildDeathEffect(Engine::SceneObject& root, PlatformTypes kind) {
    Engine::SceneObject* particles = Engine::SceneObject::Create("Particles", root.GetTransform());
    particles->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    AddBurst(*particles, DeathBurst(kind), kDeathLength);
    // The cover's sorting order of 32 is higher than the 30 of the burst.
    if (kind == PlatformTypes::Web) AddCover(root, "Pictures/Hazards/WebCatch.png", 1.5f, 1.0f);
    // A block of ice, the character seen through it.
    if (kind == PlatformTypes::Ice) AddCover(root, "Pictures/Skins/Frozen.png", 1.3f, 0.7f);
    // Nothing is wired by hand here: the controller looks up the clips and emitters below it in
    // its Awake, so parts added to the root or its children are picked up.
    root.AddComponent<DeathEffectController>();
}

void BuildFormChangeEffect(Engine::SceneObject& root) {
    // A soft white ring that swells and fades while a few sparkles fly off.
    Engine::SceneObject* puff = Engine::SceneObject::Create("Puff", root.GetTransform());
    puff->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    auto* drawer = puff->AddComponent<Engine::SpriteDrawer>(
        Engine::Sprite::Create(DotTexture(), Engine::Rect(0, 0, kDotPixels, kDotPixels), {0.5f, 0.5f}, kDotPixels));
    drawer->SetSortingOrder(31);
    Engine::ClipInfo clip;
    clip.name = "Puff";
    clip.length = 0.35f;
    // Growth and fade both span the whole clip. Halfway, at 0.175 s, the puff has scale 1.1 and
    // alpha 0.45, and it reaches alpha 0 just as the clip ends.
    clip.SetCurve("Puff", Engine::CurveProperty::ScaleX, Engine::Curve::Linear(0.0f, 0.4f, 0.35f, 1.8f));
    clip.SetCurve("Puff", Engine::CurveProperty::ScaleY, Engine::Curve::Linear(0.0f, 0.4f, 0.35f, 1.8f));
    clip.SetCurve("Puff", Engine::CurveProperty::SpriteColorA, Engine::Curve::Linear(0.0f, 0.9f, 0.35f, 0.0f));
    auto* player = root.AddComponent<Engine::ClipAnimation>(clip);
    Engine::SceneObject* sparkles = Engine::SceneObject::Create("Sparkles", root.GetTransform());
    sparkles->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    Engine::ParticleEmitter* flying =
        AddBurst(*sparkles, {{1.0f, 1.0f, 0.85f, 1.0f}, 2.5f, 180.0f, 0.0f, 0.12f, 0.3f, 60.0f}, 0.15f);
    // AddBurst turns this off, and the component added below is handed only the clip player, so
    // the sparkles are set to start by themselves.
    flying->playOnAwake = true;
    // They fly off the character, not off the place where it changed.
    flying->worldSpace = false;
    auto* effect = root.AddComponent<FormChangeEffect>();
    effect->anim = player;
}

void BuildFormGUIChangeEffect(Engine::SceneObject& root) {
    Engine::SceneObject* particles = Engine::SceneObject::Create("Sparkle", root.GetTransform());
    Engine::ParticleEmitter* system =
        AddBurst(*particles, {{1.0f, 0.9f, 0.4f, 1.0f}, 1.5f, 180.0f, 0.0f, 0.15f, 0.5f, 30.0f}, 1.0f);
    // The sparkle loops but does not start by itself; the emitter is handed to the component
    // through PS, and the root begins inactive.
    system->loop = true;
    auto* effect = root.AddComponent<FormGUIChangeEffect>();
    effect->PS = system;
    root.SetActive(false);
}

} // namespace

void AddLightningBolts(Engine::SceneObject& middlePiece) {
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject* bolt = Engine::SceneObject::Create("Bolt", middlePiece.GetTransform());
        // The first bolt sits 0.25 to the left of the piece's middle and the second 0.25 to the
        // right.
        bolt->GetTransform().SetLocalPosition({i == 0 ? -0.25f : 0.25f, 0.05f, 0.0f});
        Engine::ParticleEmitter* system =
            AddBurst(*bolt, {{0.7f, 0.9f, 1.0f, 1.0f}, 2.5f, 35.0f, 0.0f, 0.12f, 0.25f, 24.0f}, 1.0f);
        system->loop = true;
        system->playOnAwake = true;
        // The emitter runs from the start but gives off nothing until emission is enabled, so a
        // new bolt is not visible at first.
        system->SetEmissionEnabled(false);
    }
}

void RegisterEffectTemplates() {
    // The loop walks the enum by number, so it depends on the kinds lying without gaps between
    // None and GasField. A kind placed outside that range would not get a template of its own
    // registered here.
    for (int kind = static_cast<int>(PlatformTypes::None); kind <= static_cast<int>(PlatformTypes::GasField); ++kind) {
        const auto type = static_cast<PlatformTypes>(kind);
        const std::string path(DeathEffectController::TemplateOf(type));
        // Kinds that share a template register it once, with the first kind's look.
        if (Engine::Templates::Has(path)) continue;
        // The kind is captured by value because the builder can run long after this pass of the
        // loop has ended.
        Engine::Templates::Register(path, [type](Engine::SceneObject& root) { BuildDeathEffect(root, type); });
    }
    Engine::Templates::Register(std::string(FormChangeEffect::TemplatePath), BuildFormChangeEffect);
    Engine::Templates::Register(std::string(FormGUIChangeEffect::TemplatePath), BuildFormGUIChangeEffect);
}

} // namespace Quabb
