/*
 * Builds the look of platforms, the player's figure, the finish flag and the sky. Pictures from
 * the bundle come first; where they are missing, tinted blocks and a sky computed pixel by pixel
 * take their place. The block and sky sprites are cached in static Refs and made again once their
 * asset is gone. A figure follows form changes in one of two ways: the bundle's has one model per
 * form with its own listener, the plain one is a single body recoloured by FormLook.
 */
#include "Scripts/core/GamePictures.h"

#include "Engine/core/Color32.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "Scripts/core/AnimFormChangeListener.h"
#include "Scripts/core/BundlePictures.h"
#include "Scripts/core/EventQueue.h"

#include <algorithm>
#include <cmath>

namespace Quabb {

namespace {

// Serves as the texture's side and as its pixels per unit, so a block is one unit square and a
// drawer's scale reads directly as its size in units.
constexpr int kBlockPixels = 16;

// A block with a lighter top edge and a darker bottom, tinted by the drawer's colour.
Engine::Texture* BlockTexture() {
    Engine::Texture* texture = Engine::Texture::Create(kBlockPixels, kBlockPixels, "Block");
    for (int y = 0; y < kBlockPixels; ++y) {
        for (int x = 0; x < kBlockPixels; ++x) {
            std::uint8_t shade = 220;
            // The second test wins where both apply: rows 13 to 15 are light, but their first and
            // last pixels are dark, so the side edges run the full height. The shades are plain
            // grey because the colour comes from the drawer's tint.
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
            // Both waves of the hill line make whole turns across the width, 2 and 5, so the left
            // and right edges meet when the texture repeats.
            const float u = static_cast<float>(x) / size;
            const float v = static_cast<float>(y) / size;
            // Soft hills along the bottom third, the sky lightening towards the horizon.
            const float hill =
                0.22f + 0.07f * std::sin(u * 6.2831853f * 2.0f) + 0.04f * std::sin(u * 6.2831853f * 5.0f);
            Engine::Color32 c;
            if (v < hill) {
                c = Engine::Color32(110, 170, 120, 255);
            } else {
                // Halfway up, v = 0.5 gives t = 165 and the colour (165, 195, 250). The hills
                // reach at least to v = 0.11, so t stays below 193 here and t + 30 fits in a byte.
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

// Lays `layer` over `target` with its bottom row at `bottom`, blending by the layer's alpha;
// the layer's width is stretched to the target's.
void Over(Engine::Texture& target, const Engine::Texture& layer, int bottom, int height) {
    for (int y = 0; y < height; ++y) {
        const int ty = bottom + y;
        // Rows that fall outside the target are skipped, so a layer may overhang its top or
        // bottom.
        if (ty < 0 || ty >= target.Height()) continue;
        // Nearest-row sampling in whole numbers: a layer 512 rows high laid over 256 rows reads
        // its row 20 for y = 10. Columns are picked the same way.
        const int ly = y * layer.Height() / height;
        for (int x = 0; x < target.Width(); ++x) {
            const Engine::Color32 top = layer.GetPixel32(x * layer.Width() / target.Width(), ly);
            const Engine::Color32 under = target.GetPixel32(x, ty);
            const int a = top.a;
            // Whole-number blend: 200 over 100 with alpha 128 gives (200 * 128 + 100 * 127) / 255
            // = 150. The result is written fully opaque whatever the target's alpha was.
            const auto mix = [a](int over, int base) { return static_cast<std::uint8_t>((over * a + base * (255 - a)) / 255); };
            target.SetPixel32(x, ty, Engine::Color32(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255));
        }
    }
}

// The colour of a layer's ground at column x: its lowest solid pixel.
Engine::Color32 GroundColour(const Engine::Texture& layer, int x) {
    // Row 0 is the bottom. The limit of 250 passes over soft, half-transparent edge pixels, whose
    // colour would be off. A column with no solid pixel gets the fixed green below.
    for (int y = 0; y < layer.Height(); ++y) {
        const Engine::Color32 c = layer.GetPixel32(x, y);
        if (c.a >= 250) return c;
    }
    return Engine::Color32(120, 190, 90, 255);
}

// The bundle's sky, clouds and two rows of hills as one square picture that repeats sideways
// (the camera scrolls it as one strip). None without the bundle.
Engine::Texture* DrawnSkyTexture() {
    if (!BundlePictures::Available()) return nullptr;
    const Engine::Texture* sky = BundlePictures::Texture("Pictures/Backgrounds/Sky.png");
    const Engine::Texture* clouds = BundlePictures::Texture("Pictures/Backgrounds/Clouds.png");
    const Engine::Texture* far = BundlePictures::Texture("Pictures/Backgrounds/HillsFar.png");
    const Engine::Texture* near = BundlePictures::Texture("Pictures/Backgrounds/HillsNear.png");
    // All four pictures are needed: with one missing the result is null and Sky() uses the
    // computed texture instead.
    if (sky == nullptr || clouds == nullptr || far == nullptr || near == nullptr) return nullptr;
    constexpr int size = 1024;
    Engine::Texture* texture = Engine::Texture::Create(size, size, "Sky");
    // The sky's first column only: the gradient without its sun, so the strip repeats seamlessly.
    for (int y = 0; y < size; ++y) {
        // Stretches the column to 1024 rows: with a picture 512 high, row 600 reads its row 300.
        const Engine::Color32 colour = sky->GetPixel32(0, y * sky->Height() / size);
        for (int x = 0; x < size; ++x) texture->SetPixel32(x, y, colour);
    }
    // Layers go from back to front. The clouds take rows 620 to 875, the far hills 250 to 505 and
    // the near hills 150 to 405, so the near hills overlap the lower part of the far ones.
    Over(*texture, *clouds, 620, 256);
    Over(*texture, *far, 250, 256);
    // Carries the far hills' ground down to where the near hills begin, so it shows through their
    // transparent parts. It must run before the near hills are laid, or it would paint over their
    // rows 150 to 249.
    for (int y = 150; y < 250; ++y)
        for (int x = 0; x < size; ++x) texture->SetPixel32(x, y, GroundColour(*far, x * far->Width() / size));
    Over(*texture, *near, 150, 256);
    // Below the near hills the ground goes on in their own colour.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < size; ++x) texture->SetPixel32(x, y, GroundColour(*near, x * near->Width() / size));
    texture->SetWrap(Engine::WrapMode::Repeat);
    texture->SetFilter(Engine::FilterMode::Bilinear);
    return texture;
}

// One cached picture per host: a fresh host has no assets, so the cache follows its Ref.
template <class Make> Engine::Sprite* Cached(Engine::Ref<Engine::Sprite>& slot, Make make) {
    // The static slot can outlive the sprite it refers to, so an empty Ref means make it again,
    // not an error.
    if (Engine::Sprite* live = slot.Get()) return live;
    slot = make();
    return slot.Get();
}

// Sorting orders used here are 0 for tiles, 1 to 3 for walls, 2 for the flag, 10 for the figure
// and 11 for its eye. A new part has to fit into that sequence.
Engine::SpriteDrawer* Draw(Engine::SceneObject& object, Engine::Sprite* sprite, Engine::Color color,
                           int order) {
    auto* drawer = object.AddComponent<Engine::SpriteDrawer>(sprite);
    drawer->SetColor(color);
    drawer->SetSortingOrder(order);
    return drawer;
}

} // namespace

// Tints the plain blocks; the bundle's tiles are drawn in white, which leaves their own colours. A
// kind without a case is middle grey here, while KindName gives it the Standard pictures.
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

// Colours the plain figure. None has no case and gives white, which does not matter because
// FormLook disables the drawers for it.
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

// The result becomes part of a picture's file name in PiecePath, so the spelling has to match the
// bundle's files, "Ventillator" included. Standard is served by the default.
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

// Used for the picture path and also as the name of the form's model object. Humanoid is served by
// the default, and so is None.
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
    // At 100 pixels a unit a 128-pixel tile is 1.28 units wide; times 0.78125 that is exactly one
    // slot.
    const Engine::Vector3 scale{kPieceScale, kPieceScale, 1.0f};
    const std::string middle = GamePictures::PiecePath(kind, PieceSide::Middle);
    if (side == PieceSide::Middle) {
        Engine::Sprite* tile = BundlePictures::Sprite(middle);
        // Leaves before a child is created, so AddPiece can fall back to the block without remains
        // of a half-built piece. The cap and half tile below are checked in the same way.
        if (tile == nullptr) return false;
        Draw(*Child(piece, "Tile", {}, scale), tile, Engine::Color::White(), 0);
    } else {
        const bool start = side == PieceSide::Start;
        Engine::Sprite* cap = BundlePictures::Sprite(GamePictures::PiecePath(kind, side));
        Engine::Sprite* half = BundlePictures::Part(middle, start ? 0 : 64, 64, 0.5f, -1.0f);
        if (cap == nullptr || half == nullptr) return false;
        // A quarter slot to each side puts the two parts into the two halves of the slot. A start
        // piece has its cap on the left and an end piece on the right, with the half tile filling
        // the other side.
        Draw(*Child(piece, "Cap", {start ? -0.25f : 0.25f, 0.0f, 0.0f}, scale), cap, Engine::Color::White(), 0);
        Draw(*Child(piece, "Tile", {start ? 0.25f : -0.25f, 0.0f, 0.0f}, scale), half, Engine::Color::White(), 0);
    }
    // Here the middle pieces alone carry bricks, whereas the plain version in AddPiece raises a
    // stone on the end pieces too.
    if (kind == PlatformTypes::Wall && side == PieceSide::Middle) {
        // A wall stands three tiles high in the gap; each tile hangs below its walking line.
        Engine::SceneObject* stone = Child(piece, "Stone", {}, {1.0f, 1.0f, 1.0f});
        // The same path gave a valid tile above, so there is no second null check.
        Engine::Sprite* brick = BundlePictures::Sprite(middle);
        // The three tiles sit at heights 0.84375, 1.84375 and 2.84375 with sorting orders 1, 2 and
        // 3.
        for (int k = 0; k < 3; ++k)
            Draw(*Child(*stone, "Bricks", {0.0f, 0.84375f + static_cast<float>(k), 0.0f}, scale), brick,
                 Engine::Color::White(), 1 + k);
    }
    return true;
}

// The pivot decides how the block sits at its object's position: 1 hangs it below, as a floor
// whose top is the walking line, and 0 stands it on top. Scaling a standing block therefore makes
// it grow upwards.
Engine::Sprite* BlockSprite(float pivotY) {
    Engine::Texture* texture = BlockTexture();
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, kBlockPixels, kBlockPixels), {0.5f, pivotY},
                                  static_cast<float>(kBlockPixels));
}
} // namespace

// The floor block: its top edge lies at the object's position.
Engine::Sprite* GamePictures::Block() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(1.0f); });
}

// The upright block, used for walls, the body, the eye, the pole and the flag.
Engine::Sprite* GamePictures::Standing() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] { return BlockSprite(0.0f); });
}

Engine::Sprite* GamePictures::Sky() {
    static Engine::Ref<Engine::Sprite> slot;
    return Cached(slot, [] {
        // Both skies come out 10 units square, 1024 / 102.4 and 64 / 6.4, so whoever places the
        // sprite need not know which one it got. The rectangle must match the texture size chosen
        // in each maker.
        if (Engine::Texture* drawn = DrawnSkyTexture())
            return Engine::Sprite::Create(drawn, Engine::Rect(0, 0, 1024, 1024), {0.5f, 0.5f}, 102.4f);
        Engine::Texture* texture = SkyTexture();
        return Engine::Sprite::Create(texture, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 6.4f);
    });
}

// Ice at the start gives "Pictures/Platforms/IceLeft.png"; the end uses "Right" and the rest
// "Middle".
std::string GamePictures::PiecePath(PlatformTypes kind, PieceSide side) {
    const char* part = side == PieceSide::Start ? "Left" : side == PieceSide::End ? "Right" : "Middle";
    return std::string("Pictures/Platforms/") + KindName(kind) + part + ".png";
}

std::string GamePictures::FormPath(PlayerForms form) {
    return std::string("Pictures/Forms/") + FormName(form) + ".png";
}

void GamePictures::AddPiece(Engine::SceneObject& piece, PlatformTypes kind, PieceSide side) {
    // An available bundle may still lack a picture of this kind; the piece then falls through to
    // the plain block.
    if (BundlePictures::Available() && AddDrawnPiece(piece, kind, side)) return;
    const bool edge = side != PieceSide::Middle;
    Engine::Color color = KindColor(kind);
    // Ends are a fifth darker, so separate platforms can be told apart: Ice goes from 0.70 red to
    // 0.56.
    if (edge) color = Engine::Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f);
    if (kind == PlatformTypes::Wall) {
        // A wall stands up in the gap.
        Engine::SceneObject* stone = Engine::SceneObject::Create("Stone", piece.GetTransform());
        // Three units up from the walking line, while the block drawn below hangs one unit under
        // it.
        stone->GetTransform().SetLocalScale(Engine::Vector3(1.0f, 3.0f, 1.0f));
        Draw(*stone, Standing(), color, 1);
    }
    Draw(piece, Block(), color, 0);
}

void GamePictures::AddFigure(Engine::SceneObject& root) {
    if (BundlePictures::Available()) {
        // One model per form; each shows itself when the character takes its form.
        Engine::SceneObject* figure = Child(root, "Figure", {}, {kFigureScale, kFigureScale, 1.0f});
        // Relies on the values from Humanoid to LightningRod being consecutive forms. A form added
        // after LightningRod gets no model until this end is moved.
        for (int form = static_cast<int>(PlayerForms::Humanoid); form <= static_cast<int>(PlayerForms::LightningRod);
             ++form) {
            const auto which = static_cast<PlayerForms>(form);
            // The model starts with no size; its listener gives it full size when its form is
            // taken.
            Engine::SceneObject* model = Child(*figure, FormName(which), {}, {0.0f, 0.0f, 0.0f});
            Engine::SpriteDrawer* drawer = Draw(*model, BundlePictures::Sprite(FormPath(which)), Engine::Color::White(), 10);
            // The fish is drawn facing left; the character runs right.
            drawer->SetFlipX(which == PlayerForms::Fish);
            // The listener's wake-up does not read Form, so setting it after the component is
            // added is early enough, provided it happens before the first form event.
            model->AddComponent<AnimFormChangeListener>()->Form = which;
        }
        return;
    }
    Engine::SceneObject* body = Engine::SceneObject::Create("Figure", root.GetTransform());
    body->GetTransform().SetLocalScale(Engine::Vector3(0.8f, 0.9f, 1.0f));
    Draw(*body, Standing(), FormColor(PlayerForms::Humanoid), 10);
    // Goes on the body itself, because FormLook recolours the drawer of its own object; the eye
    // keeps its dark colour.
    body->AddComponent<FormLook>();
    Engine::SceneObject* eye = Engine::SceneObject::Create("Eye", body->GetTransform());
    // Measured in the body's scaled space: 0.2 across and 0.6 up become 0.16 and 0.54 units, and
    // the eye ends up 0.176 wide and 0.18 high.
    eye->GetTransform().SetLocalPosition(Engine::Vector3(0.2f, 0.6f, 0.0f));
    eye->GetTransform().SetLocalScale(Engine::Vector3(0.22f, 0.2f, 1.0f));
    Draw(*eye, Standing(), Engine::Color(0.1f, 0.1f, 0.15f), 11);
}

void GamePictures::AddFlag(Engine::SceneObject& root, float x) {
    if (BundlePictures::Available()) {
        // A bundle without this picture falls through to the pole and cloth made of blocks.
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
    // The cloth is 0.8 wide around x + 0.45, so it starts at x + 0.05, just inside the pole's edge
    // at x + 0.06. It spans heights 1.8 to 2.4, a little under the pole's top at 2.5.
    flag->GetTransform().SetLocalPosition(Engine::Vector3(x + 0.45f, 1.8f, 0.0f));
    flag->GetTransform().SetLocalScale(Engine::Vector3(0.8f, 0.6f, 1.0f));
    Draw(*flag, Standing(), Engine::Color(0.95f, 0.2f, 0.25f), 2);
}

// Registered while enabled and removed in OnDisable; the two have to stay paired, or the list
// would keep a disabled or destroyed listener.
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
    // For None the drawers are switched off rather than the object. Deactivating the object would
    // run OnDisable and end the listening, and the figure would miss the event that brings it
    // back.
    for (Engine::SpriteDrawer* part : parts_)
        part->SetEnabled(newForm != PlayerForms::None);
}

} // namespace Quabb
