/*
 * Builds the visible parts of the game: platform pieces, the finish, the character's models, the
 * sky and particle effects. Platforms, forms, the finish and the sky try the bundle first, and
 * each falls back by itself to plain tinted blocks or a computed texture when its picture is
 * missing. Finished sprites and the dot material sit in static Refs and are made again once the
 * object behind them has died. The Add methods attach drawers to the given object or to new
 * children of it, and fixed sorting orders decide what covers what.
 */
#include "Scripts/pictures/GamePictures.h"

#include "Engine/core/Color32.h"
#include "Engine/core/Quaternion.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/Material.h"
#include "Engine/render/ParticleEmitter.h"
#include "Engine/render/Shader.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/CharacterLooks.h"
#include "Scripts/pictures/SkyStrip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Quabb {

namespace {

constexpr int kBlockPixels = 16;

// A block with a lighter top edge and a darker bottom, tinted by the drawer's colour.
Engine::Texture* BlockTexture() {
    // Row 0 is the bottom. The top three rows are set to 255 first, then the bottom two rows and
    // both side columns to 170, so the dark sides win at the top corners.
    Engine::Texture* texture = Engine::Texture::Create(kBlockPixels, kBlockPixels, "Block");
    for (int y = 0; y < kBlockPixels; ++y) {
        for (int x = 0; x < kBlockPixels; ++x) {
            std::uint8_t shade = 220;
            if (y >= kBlockPixels - 3) shade = 255;
            if (y < 2 || x == 0 || x == kBlockPixels - 1) shade = 170;
            texture->SetPixel32(x, y, Engine::Color32(shade, shade, shade, 255));
        }
    }
    texture->SetFilter(Engine::Sampling::Nearest);
    return texture;
}

Engine::Texture* SkyTexture() {
    constexpr int size = 64;
    Engine::Texture* texture = Engine::Texture::Create(size, size, "Sky");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size;
            // Counted from the bottom, so the hills fill the part where v is small. Their height
            // stays between 0.11 and 0.33, and both sines make whole turns across the width (2 and
            // 5), so the picture repeats without a step at its edges.
            const float v = static_cast<float>(y) / size;
            // Soft hills along the bottom third, the sky lightening towards the horizon.
            const float hill =
                0.22f + 0.07f * std::sin(u * 6.2831853f * 2.0f) + 0.04f * std::sin(u * 6.2831853f * 5.0f);
            Engine::Color32 c;
            if (v < hill) {
                c = Engine::Color32(110, 170, 120, 255);
            } else {
                // Halfway up, v 0.5 gives 165 for red and 195 for green. Red is at most 200, so
                // adding 30 cannot overflow the byte.
                const auto t = static_cast<std::uint8_t>(200.0f - 70.0f * v);
                c = Engine::Color32(t, static_cast<std::uint8_t>(t + 30), 250, 255);
            }
            texture->SetPixel32(x, y, c);
        }
    }
    texture->SetWrap(Engine::WrapMode::Repeat);
    texture->SetFilter(Engine::Sampling::Nearest);
    return texture;
}

// One cached picture per host: a fresh host has no assets, so the cache follows its Ref.
template <class Make> Engine::Sprite* Cached(Engine::Ref<Engine::Sprite>& slot, Make make) {
    // A dead sprite reads as null here, which sends the call on to make a new one. If making
    // fails, the slot stays empty and the next call tries again.
    if (Engine::Sprite* live = slot.Get()) return live;
    slot = make();
    return slot.Get();
}

// Orders used in this file, from back to front: platforms 0, flag 2, button and decorations 3,
// tunnel 5, trail and rear marks 9, figure 10, eye 11, front marks 12 and 13, accessories 14,
// splash 20. A new part needs a number that fits between them.
Engine::SpriteDrawer* Draw(Engine::SceneObject& object, Engine::Sprite* sprite, Engine::Color color,
                           int order) {
    auto* drawer = object.AddComponent<Engine::SpriteDrawer>(sprite);
    drawer->SetColor(color);
    drawer->SetSortingOrder(order);
    return drawer;
}

} // namespace

// Tint of the plain block when no picture is drawn. A kind missing here turns grey, whereas
// KindName gives it the name of the standard platform.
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

// Used only for the plain model; a form missing here gets a white body.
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

// The result becomes part of a file path in PiecePath, so each spelling must match the picture's
// file name, "Ventillator" included.
const char* KindName(PlatformTypes kind) {
    switch (kind) {
    case PlatformTypes::Water:
        return "Water";
    case PlatformTypes::Ventillator:
        return "Ventillator";
    case PlatformTypes::Ice:
        return "Ice";
    case PlatformTypes::Minefield:
        return "Minefield";
    case PlatformTypes::Web:
        return "Web";
    case PlatformTypes::Turretfield:
        return "Turretfield";
    case PlatformTypes::Wall:
        return "Wall";
    case PlatformTypes::ElectricField:
        return "ElectricField";
    case PlatformTypes::GasField:
        return "GasField";
    default:
        return "Standard";
    }
}

// Goes into FormPath in the same way. A form not listed borrows the humanoid's picture.
const char* FormName(PlayerForms form) {
    switch (form) {
    case PlayerForms::Balloon:
        return "Balloon";
    case PlayerForms::Spiked:
        return "Spiked";
    case PlayerForms::Fish:
        return "Fish";
    case PlayerForms::Skate:
        return "Skate";
    case PlayerForms::Spider:
        return "Spider";
    case PlayerForms::Mole:
        return "Mole";
    case PlayerForms::Bulletproof:
        return "Bulletproof";
    case PlayerForms::GasMask:
        return "GasMask";
    case PlayerForms::LightningRod:
        return "LightningRod";
    default:
        return "Humanoid";
    }
}

// The drawn pieces are 128 pixels to a slot; a platform slot is one unit.
constexpr float kPieceScale = 100.0f / 128.0f;
// The character stands about 1.2 units tall (its pictures are 256 pixels at 100 a unit).
constexpr float kFigureScale = 0.47f;

Engine::SceneObject* Child(Engine::SceneObject& parent, const char* name, Engine::Vector3 position,
                           Engine::Vector3 scale) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name, parent.GetTransform());
    child->GetTransform().SetLocalPosition(position);
    child->GetTransform().SetLocalScale(scale);
    return child;
}

// A slot of the drawn art: the rounded end cap beside half of the middle tile, or a whole tile.
bool AddDrawnPiece(Engine::SceneObject& piece, PlatformTypes kind, PieceSide side) {
    // At 100 pixels a unit, a tile of 128 pixels is 1.28 units wide; times 0.78125 it fills
    // exactly one slot.
    const Engine::Vector3 scale{kPieceScale, kPieceScale, 1.0f};
    const std::string middle = GamePictures::PiecePath(kind, PieceSide::Middle);
    if (side == PieceSide::Middle) {
        Engine::Sprite* tile = BundlePictures::Sprite(middle);
        if (tile == nullptr) return false;
        // The scale goes on a child, so the piece's own transform keeps its size.
        Draw(*Child(piece, "Tile", {}, scale), tile, Engine::Color::White(), 0);
    } else {
        const bool start = side == PieceSide::Start;
        Engine::Sprite* cap = BundlePictures::Sprite(GamePictures::PiecePath(kind, side));
        // The start piece takes pixels 0 to 63 of the middle tile and the end piece 64 to 127.
        // Pivot 0.5 centres the half on its own width, and the negative one keeps the bundle's
        // height of the pivot.
        Engine::Sprite* half = BundlePictures::Slice(middle, start ? 0 : 64, 64, 0.5f, -1.0f);
        // Both pictures are checked before any child is made, so a failure leaves the piece empty
        // for the plain block that AddPiece then draws.
        if (cap == nullptr || half == nullptr) return false;
        // The slot runs from -0.5 to 0.5. At the start the cap is centred at -0.25 on the outer
        // side and the half tile at 0.25; at the end they change places.
        Draw(*Child(piece, "Cap", {start ? -0.25f : 0.25f, 0.0f, 0.0f}, scale), cap, Engine::Color::White(),
             0);
        Draw(*Child(piece, "Tile", {start ? 0.25f : -0.25f, 0.0f, 0.0f}, scale), half, Engine::Color::White(),
             0);
    }
    return true;
}

// 16 pixels at 16 a unit make a square of one unit, so the scale of an object that draws it is its
// size in units. pivotY 1 hangs the block below its origin, 0 stands it on top.
Engine::Sprite* BlockSprite(float pivotY) {
    Engine::Texture* texture = BlockTexture();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, kBlockPixels, kBlockPixels), {0.5f, pivotY},
                                  static_cast<float>(kBlockPixels));
}
} // namespace

// Hangs from its origin, so a platform's surface lies at the object's own height.
Engine::Sprite* GamePictures::Block() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(1.0f); });
}

// Same block with the origin at its foot, for things that stand on the ground. It has its own
// slot, since a sprite's pivot is fixed when it is made.
Engine::Sprite* GamePictures::Standing() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(0.0f); });
}

Engine::Sprite* GamePictures::Sky() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] {
        // The camera shows the strip the screen's height.
        const int pixels = std::max(1, Engine::Host::Current().Draw().ScreenHeight());
        if (std::optional<Engine::DecodedTexels> strip = SkyStrip::FromBundle(pixels)) {
            // The 1 x 1 texture is only a holder until the strip's texels are moved into it.
            Engine::Texture* drawn = Engine::Texture::Create(1, 1, "Sky");
            drawn->TakeTexels(std::move(*strip));
            drawn->SetWrap(Engine::WrapMode::Repeat);
            drawn->SetFilter(Engine::Sampling::Nearest);
            // Dividing the height by 10 makes the sprite 10 units high at any resolution: 1080
            // pixels at 108 a unit, for example. The computed sky gets the same size from 64
            // pixels at 6.4.
            return Engine::Sprite::Create(
                drawn, Engine::Rect(0, 0, static_cast<float>(pixels), static_cast<float>(pixels)),
                {0.5f, 0.5f}, static_cast<float>(pixels) / 10.0f);
        }
        Engine::Texture* texture = SkyTexture();
        return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 6.4f);
    });
}

// Water at the start gives "Pictures/Platforms/WaterLeft.png".
std::string GamePictures::PiecePath(PlatformTypes kind, PieceSide side) {
    const char* part = side == PieceSide::Start ? "Left" : side == PieceSide::End ? "Right" : "Middle";
    return std::string("Pictures/Platforms/") + KindName(kind) + part + ".png";
}

std::string GamePictures::FormPath(PlayerForms form) {
    return std::string("Pictures/Forms/") + FormName(form) + ".png";
}

void GamePictures::AddPiece(Engine::SceneObject& piece, PlatformTypes kind, PieceSide side) {
    // Available comes first, so nothing is looked up without the bundle. If only this piece's
    // pictures are missing, the block below still shows.
    if (BundlePictures::Available() && AddDrawnPiece(piece, kind, side)) return;
    const bool edge = side != PieceSide::Middle;
    Engine::Color color = KindColor(kind);
    // Ends are drawn at 80 % brightness to mark the edge of the platform: the standard red part
    // 0.55 becomes 0.44.
    if (edge) color = Engine::Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f);
    Draw(piece, Block(), color, 0);
}

void GamePictures::AddFlag(Engine::SceneObject& root, float x) {
    if (BundlePictures::Available()) {
        // A missing flag picture leads to the pole and cloth below, even if the rest of the bundle
        // is there.
        if (Engine::Sprite* flag = BundlePictures::Sprite("Pictures/Hazards/FinishFlag.png")) {
            Draw(*Child(root, "Flag", {x, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), flag, Engine::Color::White(), 2);
            return;
        }
    }
    Engine::SceneObject* pole = Engine::SceneObject::Create("Pole", root.GetTransform());
    pole->GetTransform().SetLocalPosition(Engine::Vector3(x, 0.0f, 0.0f));
    pole->GetTransform().SetLocalScale(Engine::Vector3(0.12f, 2.5f, 1.0f));
    Draw(*pole, Standing(), Engine::Color(0.9f, 0.9f, 0.9f), 2);
    Engine::SceneObject* flag = Engine::SceneObject::Create("Flag", root.GetTransform());
    // The cloth is centred on its x, so at a width of 0.8 it runs from x + 0.05 to x + 0.85,
    // starting at the pole's edge. It hangs from 1.8 to 2.4, just under the pole's top at 2.5.
    flag->GetTransform().SetLocalPosition(Engine::Vector3(x + 0.45f, 1.8f, 0.0f));
    flag->GetTransform().SetLocalScale(Engine::Vector3(0.8f, 0.6f, 1.0f));
    Draw(*flag, Standing(), Engine::Color(0.95f, 0.2f, 0.25f), 2);
}

// Draws the button unpressed and returns its drawer. `pressed` is set on both paths to the sprite
// that shows it pushed down, for the caller to put into that drawer.
Engine::SpriteDrawer* GamePictures::AddFinishButton(Engine::SceneObject& root, float x, Engine::Sprite*& pressed) {
    Engine::SceneObject* button = Child(root, "Button", {x, 0.0f, 0.0f}, {0.35f, 0.35f, 1.0f});
    if (BundlePictures::Available()) {
        Engine::Sprite* up = BundlePictures::Sprite("Pictures/UI/RoundButtonRed.png");
        Engine::Sprite* down = BundlePictures::Sprite("Pictures/UI/RoundButtonGreen.png");
        // Needs both pictures, so the button never changes from a drawn picture to a block when
        // pressed.
        if (up && down) {
            pressed = down;
            return Draw(*button, up, Engine::Color::White(), 3);
        }
    }
    // Without the bundle: a raised red block that lies flat and green once pressed.
    button->GetTransform().SetLocalScale(Engine::Vector3(0.6f, 0.3f, 1.0f));
    // Block hangs where Standing stands: at the scale of 0.3, swapping the sprite moves the button
    // from 0 to 0.3 above its origin to 0 to 0.3 below it.
    pressed = Block();
    return Draw(*button, Standing(), Engine::Color(0.9f, 0.25f, 0.2f), 3);
}

// One material shared by the particle streams of this file. It is white with only its alpha
// varying, so each emitter's start colour gives the tint.
Engine::Material* GamePictures::DotMaterial() {
    static Engine::Ref<Engine::Material> slot;
    if (Engine::Material* live = slot.Get()) return live;
    constexpr int size = 16;
    Engine::Texture* texture = Engine::Texture::Create(size, size, "Dot");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at the pixel's centre and scaled to -1 to 1: the columns run from -0.9375
            // to 0.9375, which keeps the dot symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Solid up to 0.6 of the radius, then fading evenly to nothing at 1; at 0.8 the alpha
            // is 0.5, stored as 127. The first case also keeps the corners, about 1.33 away, from
            // giving a negative value that would not fit the byte.
            const float a = d >= 1.0f ? 0.0f : (d < 0.6f ? 1.0f : (1.0f - d) / 0.4f);
            texture->SetPixel32(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)));
        }
    }
    texture->SetFilter(Engine::Sampling::Smooth);
    Engine::Material* material = Engine::Material::Create(Engine::Shader::kAlphaBlend);
    material->SetName("Dot");
    material->SetMainTexture(texture);
    slot = material;
    return material;
}

namespace {

// A block of `color` under `parent` at local (x, y) with scale (w, h), standing on its origin.
Engine::SceneObject* ModelPiece(Engine::SceneObject& parent, const char* name, float x, float y, float w,
                                float h, Engine::Color color, int order) {
    Engine::SceneObject* part = Engine::SceneObject::Create(name, parent.GetTransform());
    // x is the left edge; the picture stands centred on its origin.
    part->GetTransform().SetLocalPosition(Engine::Vector3(x + w * 0.5f, y, 0.0f));
    // The sprite is one unit square, so w and h are real sizes: the body at x -0.4 with w 0.8 is
    // centred on 0 and reaches from -0.4 to 0.4.
    part->GetTransform().SetLocalScale(Engine::Vector3(w, h, 1.0f));
    Draw(*part, GamePictures::Standing(), color, order);
    return part;
}

// Scales the colour and leaves alpha alone, so a see-through colour stays as see-through.
Engine::Color Darker(Engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The marks that tell the forms apart at a glance, in the model's own units (the body is
// 0.8 wide, 0.9 high, standing on the origin and facing right).
void AddMarks(Engine::SceneObject& model, PlayerForms form, Engine::Color body) {
    const Engine::Color dark(0.15f, 0.15f, 0.2f);
    // Marks at order 9 lie behind the body at 10 and show only where they stick out; those at 12
    // and 13 cover the body and the eye. A form without a case keeps just body and eye.
    switch (form) {
    case PlayerForms::Humanoid:
        ModelPiece(model, "Hair", -0.4f, 0.78f, 0.8f, 0.2f, Engine::Color(0.35f, 0.2f, 0.1f), 12);
        break;
    case PlayerForms::Balloon:
        ModelPiece(model, "Knot", 0.0f, -0.12f, 0.14f, 0.12f, Darker(body, 0.7f), 9);
        ModelPiece(model, "Shine", -0.25f, 0.55f, 0.14f, 0.22f, Engine::Color(1.0f, 1.0f, 1.0f, 0.7f), 12);
        break;
    case PlayerForms::Spiked:
        // Each spike is 0.14 wide in a cell of 0.2, with 0.03 free on both sides. The left edges
        // are -0.37, -0.17, 0.03 and 0.23, so the row stays within the body's width.
        for (int i = 0; i < 4; ++i)
            ModelPiece(model, "Spike", -0.4f + 0.2f * static_cast<float>(i) + 0.03f, 0.9f, 0.14f, 0.22f,
                       Engine::Color(0.9f, 0.9f, 0.95f), 12);
        break;
    case PlayerForms::Fish:
        ModelPiece(model, "Tail", -0.62f, 0.2f, 0.25f, 0.5f, Engine::Color(1.0f, 0.7f, 0.26f), 9);
        ModelPiece(model, "Fin", -0.15f, 0.9f, 0.3f, 0.15f, Engine::Color(1.0f, 0.7f, 0.26f), 9);
        break;
    case PlayerForms::Skate:
        ModelPiece(model, "Board", -0.55f, -0.08f, 1.1f, 0.1f, Engine::Color(0.88f, 0.44f, 0.33f), 12);
        // Wider than the body to the right only: it ends at 0.55 against 0.4, which makes the peak
        // on the side the character faces.
        ModelPiece(model, "Cap", -0.4f, 0.8f, 0.95f, 0.16f, Engine::Color(0.22f, 0.4f, 0.84f), 12);
        break;
    case PlayerForms::Spider:
        for (int i = 0; i < 3; ++i) {
            // Three pairs at heights 0.1, 0.32 and 0.54. Each leg reaches 0.02 under the body's
            // side, so no gap shows between them.
            const float y = 0.1f + 0.22f * static_cast<float>(i);
            ModelPiece(model, "Leg", -0.62f, y, 0.24f, 0.06f, dark, 9);
            ModelPiece(model, "Leg", 0.38f, y, 0.24f, 0.06f, dark, 9);
        }
        break;
    case PlayerForms::Mole:
        ModelPiece(model, "Nose", 0.36f, 0.42f, 0.18f, 0.14f, Engine::Color(1.0f, 0.56f, 0.67f), 12);
        ModelPiece(model, "Helmet", -0.42f, 0.78f, 0.84f, 0.2f, Engine::Color(1.0f, 0.83f, 0.19f), 12);
        break;
    case PlayerForms::Bulletproof:
        ModelPiece(model, "Shield", 0.32f, 0.1f, 0.16f, 0.7f, Engine::Color(0.92f, 0.23f, 0.35f), 12);
        ModelPiece(model, "Plate", -0.4f, 0.3f, 0.6f, 0.14f, Engine::Color(0.65f, 0.69f, 0.76f), 12);
        break;
    case PlayerForms::GasMask:
        ModelPiece(model, "Mask", 0.05f, 0.25f, 0.38f, 0.3f, Engine::Color(0.34f, 0.38f, 0.44f), 12);
        // Covers most of the eye, which lies from 0.2 to 0.38 across and 0.54 to 0.72 up, so its
        // order must be above 11.
        ModelPiece(model, "Lens", 0.16f, 0.57f, 0.2f, 0.14f, Engine::Color(0.5f, 0.9f, 0.98f), 13);
        break;
    case PlayerForms::LightningRod:
        ModelPiece(model, "Rod", -0.04f, 0.9f, 0.08f, 0.45f, Engine::Color(0.7f, 0.75f, 0.77f), 12);
        ModelPiece(model, "Tip", -0.08f, 1.32f, 0.16f, 0.1f, Engine::Color(0.45f, 0.73f, 1.0f), 12);
        break;
    default:
        break;
    }
}

} // namespace

// Builds one form under `model`, either as the drawn figure with its skin patches or as blocks
// with marks, and then adds the accessories to both. They are appended to `accessories` in the
// order of their numbers, so the index matches the number only if the list came in empty.
void GamePictures::AddFormModel(Engine::SceneObject& model, PlayerForms form,
                                std::vector<Engine::SceneObject*>& accessories) {
    Engine::Sprite* drawn = BundlePictures::Available() ? BundlePictures::Sprite(FormPath(form)) : nullptr;
    if (drawn != nullptr) {
        Engine::SceneObject* figure = Child(model, "Figure", {}, {kFigureScale, kFigureScale, 1.0f});
        Engine::SpriteDrawer* drawer = Draw(*figure, drawn, Engine::Color::White(), 10);
        // The fish is drawn facing left; the character runs right.
        drawer->SetFlipX(form == PlayerForms::Fish);
        // Placed under the figure and not the model, so the patches shrink with the picture by the
        // same 0.47.
        CharacterLooks::AddPatches(*figure, form);
    } else {
        const Engine::Color body = FormColor(form);
        // Standing on the model's origin, 0.8 wide and 0.9 high; the marks and accessories are all
        // placed against these numbers.
        ModelPiece(model, "Body", -0.4f, 0.0f, 0.8f, 0.9f, body, 10);
        ModelPiece(model, "Eye", 0.2f, 0.54f, 0.18f, 0.18f, Engine::Color(0.1f, 0.1f, 0.15f), 11);
        AddMarks(model, form, body);
    }
    // The six accessories, one group each, hidden until one is chosen.
    const Engine::Color gold(1.0f, 0.82f, 0.2f);
    Engine::SceneObject* hat = Engine::SceneObject::Create("Accessory0", model.GetTransform());
    ModelPiece(*hat, "Brim", -0.5f, 0.9f, 1.0f, 0.08f, Engine::Color(0.2f, 0.2f, 0.25f), 14);
    // Starts at 0.98, exactly where the brim ends (0.9 + 0.08).
    ModelPiece(*hat, "Crown", -0.3f, 0.98f, 0.6f, 0.35f, Engine::Color(0.2f, 0.2f, 0.25f), 14);
    Engine::SceneObject* glasses = Engine::SceneObject::Create("Accessory1", model.GetTransform());
    ModelPiece(*glasses, "Glasses", -0.05f, 0.5f, 0.5f, 0.16f, Engine::Color(0.05f, 0.05f, 0.05f), 14);
    Engine::SceneObject* crown = Engine::SceneObject::Create("Accessory2", model.GetTransform());
    // Points begin at -0.3, -0.08 and 0.14 with gaps of 0.06. The band, from -0.32 to 0.32, joins
    // their lower ends.
    for (int i = 0; i < 3; ++i)
        ModelPiece(*crown, "Point", -0.3f + 0.22f * static_cast<float>(i), 0.9f, 0.16f, 0.28f, gold, 14);
    ModelPiece(*crown, "Band", -0.32f, 0.9f, 0.64f, 0.12f, gold, 14);
    Engine::SceneObject* bow = Engine::SceneObject::Create("Accessory3", model.GetTransform());
    ModelPiece(*bow, "Bow", -0.1f, 0.2f, 0.3f, 0.16f, Engine::Color(0.9f, 0.15f, 0.3f), 14);
    Engine::SceneObject* band = Engine::SceneObject::Create("Accessory4", model.GetTransform());
    ModelPiece(*band, "Headband", -0.41f, 0.7f, 0.82f, 0.1f, Engine::Color(0.95f, 0.95f, 0.95f), 14);
    Engine::SceneObject* scarf = Engine::SceneObject::Create("Accessory5", model.GetTransform());
    ModelPiece(*scarf, "Scarf", -0.42f, 0.28f, 0.84f, 0.12f, Engine::Color(0.2f, 0.6f, 0.9f), 14);
    ModelPiece(*scarf, "End", -0.55f, 0.12f, 0.14f, 0.26f, Engine::Color(0.2f, 0.6f, 0.9f), 14);
    // The drawn figures stand taller than the plain body; the accessories grow with them.
    const float fit = drawn != nullptr ? 1.3f : 1.0f;
    for (Engine::SceneObject* accessory : {hat, glasses, crown, bow, band, scarf}) {
        // Each group is scaled from the model's origin, so its parts move up as well as grow: the
        // hat's brim goes from 0.9 to 1.17, near the top of the drawn figure at about 1.2.
        accessory->GetTransform().SetLocalScale(Engine::Vector3(fit, fit, 1.0f));
        accessory->SetActive(false);
        accessories.push_back(accessory);
    }
}

namespace {

// The look of a stream of soft dots.
struct Dots {
    // The callers fill this struct by position, so a field moved or inserted here silently changes
    // the meaning of their numbers.
    float lifetime, speed, size;
    Engine::Color color;
    float rate, spread, gravity;
    // The limit should exceed rate times lifetime, or the stream gets gaps: the trail has about 16
    // x 0.45 = 7 dots alive against a limit of 16.
    int maxParticles, order;
    bool emitting;
};

// Duration and looping are left at the emitter's own settings; a caller that wants a burst changes
// them afterwards, as AddSplash does.
Engine::ParticleEmitter* AddDots(Engine::SceneObject& object, const Dots& dots) {
    auto* emitter = object.AddComponent<Engine::ParticleEmitter>();
    emitter->startLifetime = dots.lifetime;
    emitter->startSpeed = dots.speed;
    emitter->startSize = dots.size;
    emitter->startColor = dots.color;
    emitter->rateOverTime = dots.rate;
    emitter->spread = dots.spread;
    emitter->gravity = Engine::Vector3(0.0f, dots.gravity, 0.0f);
    emitter->maxParticles = dots.maxParticles;
    emitter->SetEmissionEnabled(dots.emitting);
    emitter->SetSharedMaterial(GamePictures::DotMaterial());
    emitter->SetSortingOrder(dots.order);
    return emitter;
}

} // namespace

void GamePictures::AddSplash(Engine::SceneObject& root) {
    // The pool turns the splash -90 degrees about x; the drops fly along the object's up, so
    // the emitter is turned back to point up in the world.
    Engine::SceneObject* drops = Engine::SceneObject::Create("Drops", root.GetTransform());
    // The opposite quarter turn about the same axis cancels the pool's.
    drops->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Engine::ParticleEmitter* emitter =
        AddDots(*drops, {0.8f, 5.0f, 0.3f, Engine::Color(0.62f, 0.86f, 1.0f, 1.0f), 140.0f, 40.0f, -14.0f, 32,
                         20, true});
    // One short burst.
    emitter->duration = 0.15f;
    // Without looping, the emitter gives about 140 x 0.15 = 21 drops, below the limit of 32, and
    // then stops.
    emitter->loop = false;
}

// The 50 degree turn tips the emitter's up direction to about (-0.77, 0.64), away from the running
// direction. Order 9 keeps the dust behind the figure.
void GamePictures::AddTrail(Engine::SceneObject& root) {
    Engine::SceneObject* dust = Engine::SceneObject::Create("Trail", root.GetTransform());
    dust->GetTransform().SetLocalPosition(Engine::Vector3(-0.3f, 0.05f, 0.0f));
    // Up and back, behind the running character.
    dust->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 50.0f));
    // Created with emission off: no dust appears until the emitter is switched on.
    AddDots(*dust, {0.45f, 1.4f, 0.16f, Engine::Color(0.93f, 0.88f, 0.78f, 0.8f), 16.0f, 30.0f, -1.5f, 16, 9,
                    false});
}

// The emitter goes straight onto `root` and also starts switched off. Kinds without their own case
// get the bubbles. All three looks stay under their limit of 8: gas, the densest, has about 2.5 x
// 2 = 5 dots alive.
void GamePictures::AddDecoration(Engine::SceneObject& root, PlatformTypes kind) {
    switch (kind) {
    case PlatformTypes::GasField: // slow green puffs
        AddDots(root,
                {2.0f, 0.5f, 0.45f, Engine::Color(0.6f, 0.85f, 0.3f, 0.55f), 2.5f, 25.0f, 0.0f, 8, 3, false});
        break;
    case PlatformTypes::Ice: // glints
        AddDots(root,
                {0.8f, 0.3f, 0.1f, Engine::Color(1.0f, 1.0f, 1.0f, 0.95f), 2.0f, 60.0f, 0.0f, 8, 3, false});
        break;
    default: // rising bubbles
        AddDots(root, {1.6f, 0.6f, 0.14f, Engine::Color(0.85f, 0.95f, 1.0f, 0.85f), 3.0f, 12.0f, 0.0f, 8, 3,
                       false});
        break;
    }
}

// Sets only the look of the line; it has no course until points are given to it. Equal widths and
// colours at both ends keep the tunnel even along its length, and order 5 puts it over the
// platforms but behind the character.
void GamePictures::StyleTunnel(Engine::SceneObject& root) {
    auto* line = root.AddComponent<Engine::LineDrawer>();
    line->SetWidth(0.6f, 0.6f);
    line->SetColors(Engine::Color(0.24f, 0.16f, 0.09f, 0.9f), Engine::Color(0.24f, 0.16f, 0.09f, 0.9f));
    line->SetSortingOrder(5);
}

} // namespace Quabb
