#include "Scripts/core/GamePictures.h"

#include "Engine/core/Color32.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "Scripts/core/EventQueue.h"

#include <cmath>

namespace Quabb {

namespace {

constexpr int kBlockPixels = 16;

// A block with a lighter top edge and a darker bottom, tinted by the drawer's colour.
Engine::Texture* BlockTexture() {
    Engine::Texture* texture = Engine::Texture::Create(kBlockPixels, kBlockPixels, "Block");
    for (int y = 0; y < kBlockPixels; ++y) {
        for (int x = 0; x < kBlockPixels; ++x) {
            std::uint8_t shade = 220;
            if (y >= kBlockPixels - 3) shade = 255;
            if (y < 2 || x == 0 || x == kBlockPixels - 1) shade = 170;
            texture->SetPixel32(x, y, Engine::Color32(shade, shade, shade, 255));
        }
    }
    texture->SetFilter(Engine::FilterMode::Point);
    return texture;
}

Engine::Texture* SkyTexture() {
    constexpr int size = 64;
    Engine::Texture* texture = Engine::Texture::Create(size, size, "Sky");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size;
            const float v = static_cast<float>(y) / size;
            // Soft hills along the bottom third, the sky lightening towards the horizon.
            const float hill =
                0.22f + 0.07f * std::sin(u * 6.2831853f * 2.0f) + 0.04f * std::sin(u * 6.2831853f * 5.0f);
            Engine::Color32 c;
            if (v < hill) {
                c = Engine::Color32(110, 170, 120, 255);
            } else {
                const auto t = static_cast<std::uint8_t>(200.0f - 70.0f * v);
                c = Engine::Color32(t, static_cast<std::uint8_t>(t + 30), 250, 255);
            }
            texture->SetPixel32(x, y, c);
        }
    }
    texture->SetWrap(Engine::WrapMode::Repeat);
    texture->SetFilter(Engine::FilterMode::Point);
    return texture;
}

// One cached picture per host: a fresh host has no assets, so the cache follows its Ref.
template <class Make> Engine::Sprite* Cached(Engine::Ref<Engine::Sprite>& slot, Make make) {
    if (Engine::Sprite* live = slot.Get()) return live;
    slot = make();
    return slot.Get();
}

Engine::SpriteDrawer* Draw(Engine::SceneObject& object, Engine::Sprite* sprite, Engine::Color color,
                           int order) {
    auto* drawer = object.AddComponent<Engine::SpriteDrawer>(sprite);
    drawer->SetColor(color);
    drawer->SetSortingOrder(order);
    return drawer;
}

} // namespace

Engine::Color GamePictures::KindColor(PlatformTypes kind) {
    switch (kind) {
    case PlatformTypes::Standard:
        return {0.55f, 0.42f, 0.30f};
    case PlatformTypes::Water:
        return {0.20f, 0.45f, 0.95f};
    case PlatformTypes::Ventillator:
        return {0.75f, 0.80f, 0.85f};
    case PlatformTypes::Ice:
        return {0.70f, 0.95f, 1.00f};
    case PlatformTypes::Minefield:
        return {0.40f, 0.30f, 0.20f};
    case PlatformTypes::Web:
        return {0.85f, 0.85f, 0.80f};
    case PlatformTypes::Turretfield:
        return {0.45f, 0.50f, 0.40f};
    case PlatformTypes::Wall:
        return {0.60f, 0.58f, 0.55f};
    case PlatformTypes::ElectricField:
        return {0.95f, 0.85f, 0.20f};
    case PlatformTypes::GasField:
        return {0.55f, 0.80f, 0.25f};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

Engine::Color GamePictures::FormColor(PlayerForms form) {
    switch (form) {
    case PlayerForms::Humanoid:
        return {1.00f, 0.55f, 0.20f};
    case PlayerForms::Balloon:
        return {1.00f, 0.40f, 0.70f};
    case PlayerForms::Spiked:
        return {0.50f, 0.35f, 0.35f};
    case PlayerForms::Fish:
        return {0.10f, 0.75f, 0.85f};
    case PlayerForms::Skate:
        return {0.35f, 0.35f, 0.95f};
    case PlayerForms::Spider:
        return {0.25f, 0.20f, 0.30f};
    case PlayerForms::Mole:
        return {0.45f, 0.30f, 0.15f};
    case PlayerForms::Bulletproof:
        return {0.35f, 0.45f, 0.30f};
    case PlayerForms::GasMask:
        return {0.70f, 0.90f, 0.30f};
    case PlayerForms::LightningRod:
        return {1.00f, 0.95f, 0.30f};
    default:
        return {1.0f, 1.0f, 1.0f};
    }
}

namespace {
Engine::Sprite* BlockSprite(float pivotY) {
    Engine::Texture* texture = BlockTexture();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, kBlockPixels, kBlockPixels), {0.5f, pivotY},
                                  static_cast<float>(kBlockPixels));
}
} // namespace

Engine::Sprite* GamePictures::Block() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(1.0f); });
}

Engine::Sprite* GamePictures::Standing() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(0.0f); });
}

Engine::Sprite* GamePictures::Sky() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] {
        Engine::Texture* texture = SkyTexture();
        return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 6.4f);
    });
}

void GamePictures::AddPiece(Engine::SceneObject& piece, PlatformTypes kind, bool edge) {
    Engine::Color color = KindColor(kind);
    if (edge) color = Engine::Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f);
    Draw(piece, Block(), color, 0);
}

void GamePictures::AddFigure(Engine::SceneObject& root) {
    Engine::SceneObject* body = Engine::SceneObject::Create("Figure", root.GetTransform());
    body->GetTransform().SetLocalScale(Engine::Vector3(0.8f, 0.9f, 1.0f));
    Draw(*body, Standing(), FormColor(PlayerForms::Humanoid), 10);
    body->AddComponent<FormLook>();
    Engine::SceneObject* eye = Engine::SceneObject::Create("Eye", body->GetTransform());
    eye->GetTransform().SetLocalPosition(Engine::Vector3(0.2f, 0.6f, 0.0f));
    eye->GetTransform().SetLocalScale(Engine::Vector3(0.22f, 0.2f, 1.0f));
    Draw(*eye, Standing(), Engine::Color(0.1f, 0.1f, 0.15f), 11);
}

void GamePictures::AddFlag(Engine::SceneObject& root, float x) {
    Engine::SceneObject* pole = Engine::SceneObject::Create("Pole", root.GetTransform());
    pole->GetTransform().SetLocalPosition(Engine::Vector3(x, 0.0f, 0.0f));
    pole->GetTransform().SetLocalScale(Engine::Vector3(0.12f, 2.5f, 1.0f));
    Draw(*pole, Standing(), Engine::Color(0.9f, 0.9f, 0.9f), 2);
    Engine::SceneObject* flag = Engine::SceneObject::Create("Flag", root.GetTransform());
    flag->GetTransform().SetLocalPosition(Engine::Vector3(x + 0.45f, 1.8f, 0.0f));
    flag->GetTransform().SetLocalScale(Engine::Vector3(0.8f, 0.6f, 1.0f));
    Draw(*flag, Standing(), Engine::Color(0.95f, 0.2f, 0.25f), 2);
}

void FormLook::OnEnable() {
    BaseBehaviour::OnEnable();
    EventQueue::OnPlayerFormChangedListeners().Add(this);
}

void FormLook::OnDisable() {
    EventQueue::OnPlayerFormChangedListeners().Remove(this);
    BaseBehaviour::OnDisable();
}

void FormLook::OnPlayerFormChanged(PlayerForms, PlayerForms newForm, bool) {
    if (auto* drawer = cachedGameObject().GetComponent<Engine::SpriteDrawer>())
        drawer->SetColor(GamePictures::FormColor(newForm));
    // The list is kept, so a form change allocates nothing after the first.
    cachedGameObject().GetComponentsInChildren<Engine::SpriteDrawer>(true, parts_);
    for (Engine::SpriteDrawer* part : parts_)
        part->SetEnabled(newForm != PlayerForms::None);
}

} // namespace Quabb
