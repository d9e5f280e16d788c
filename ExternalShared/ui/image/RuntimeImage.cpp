/*
 * Draws a bundle picture as an interface mesh, taking its texture from the shared runtime atlas or
 * from a direct load. Setters drop the cached request or geometry and mark the vertices dirty; the
 * next BuildMesh then runs RequestStep, which asks for the picture. The answer comes through
 * OnImageLoaded, possibly inside that same rebuild, and stores the sprite geometry and texture
 * coordinates that later builds use. Timed callbacks drive the fade-in and the colour cross-fades,
 * and both meet in ApplyAlpha. The request, the sprite entry and the dirty flag must change
 * together, because RequestStep returns early on leftovers.
 */
#include "ExternalShared/ui/image/RuntimeImage.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Material.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/LayoutBase.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/media/IVexoAsyncRequestFinished.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleManifestEntry.h"
#include "ExternalShared/media/VexoBundleTextures.h"
#include "ExternalShared/media/atlas/AtlasNode.h"
#include "ExternalShared/media/atlas/BundleAtlasPicture.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/image/PictureSource.h"
#include "ExternalShared/ui/image/RuntimeImageShaders.h"

#include <algorithm>
#include <cmath>

namespace Vexo::UI {

using CallbackManagement::CallbackManager;

namespace {

using Hsb = RuntimeImage::ColorHSB;

// Made on first use from the two interface shaders (again once a host has gone).
struct DefaultMaterials {
    Engine::Ref<Engine::Material> premultiplied;
    Engine::Ref<Engine::Material> premultipliedFast;
};

// Images of one kind share one material, so a change made to the returned object shows on all of
// them. An emptied Ref leads to a new material on the next call.
Engine::Material* DefaultMaterial(bool masked) {
    static DefaultMaterials materials;
    Engine::Ref<Engine::Material>& slot = masked ? materials.premultiplied : materials.premultipliedFast;
    if (!slot) {
        RuntimeImageShaders::Register();
        const char* name = masked ? RuntimeImageShaders::Premultiplied : RuntimeImageShaders::PremultipliedFast;
        Engine::Material* made = Engine::Material::Create(name);
        made->SetName(name);
        slot = made;
    }
    return slot.Get();
}

// Hue is a fraction of the full circle, in sixths counted from red. For (0, 0.5, 0.5) green is the
// first maximum found, so h = 2 + 0.5 / 0.5 = 3, and 3 / 6 gives 0.5. Greys return early with hue
// 0, which also avoids dividing by a zero spread.
Hsb ToHsb(Engine::Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsb out;
    out.b = mx;
    out.a = c.a;
    const float d = mx - mn;
    out.s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) return out;
    float h = 0.0f;
    if (mx == c.r) {
        h = (c.g - c.b) / d;
    } else if (mx == c.g) {
        h = 2.0f + (c.b - c.r) / d;
    } else {
        h = 4.0f + (c.r - c.g) / d;
    }
    h /= 6.0f;
    // Colours between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // which wraps to 0.917.
    out.h = h < 0.0f ? h + 1.0f : h;
    return out;
}

Engine::Color FromHsb(Hsb v) {
    // Dropping the whole part lets LerpHsb pass hues below 0 or above 1. Hue 0.5 becomes 3.0, so
    // sector 3 with f = 0; with s = 1 and b = 0.5 that gives back (0, 0.5, 0.5).
    const float h = (v.h - std::floor(v.h)) * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v.b * (1.0f - v.s), q = v.b * (1.0f - v.s * f), t = v.b * (1.0f - v.s * (1.0f - f));
    switch (sector) {
    case 0: return {v.b, t, p, v.a};
    case 1: return {q, v.b, p, v.a};
    case 2: return {p, v.b, t, v.a};
    case 3: return {p, q, v.b, v.a};
    case 4: return {t, p, v.b, v.a};
    default: return {v.b, p, q, v.a};
    }
}

// The hue goes the short way round.
Hsb LerpHsb(Hsb a, Hsb b, float t) {
    // From hue 0.9 to 0.1 the difference is -0.8, which becomes 0.2, so the halfway hue is 1.0 and
    // FromHsb reads it as red. The plain difference would have passed through cyan at 0.5.
    float dh = b.h - a.h;
    if (dh > 0.5f) dh -= 1.0f;
    if (dh < -0.5f) dh += 1.0f;
    return {a.h + dh * t, a.s + (b.s - a.s) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Fills the mesh geometry and the sprite's pixels per unit. When it returns false, both outputs
// are left untouched, so callers keep the defaults they set.
bool PictureGeometry(const AtlasPicture& picture, RuntimeImageMesh::Picture& out, float& ppu) {
    if (!picture) return false;
    if (const auto* bundle = dynamic_cast<const BundleAtlasPicture*>(picture.get())) {
        const auto manifest = bundle->Object().Manifest();
        if (!manifest || !manifest->Sprite) return false;
        const VexoBundleManifestSpriteEntry& sprite = *manifest->Sprite;
        out = {sprite.rect, sprite.textureRect, sprite.border};
        // A missing or negative density falls back to 100, since PreferredSize and SetNativeSize
        // divide by a value derived from it.
        ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
        return true;
    }
    Engine::Rect rect;
    if (!picture->TextureRect(rect)) return false;
    // Only the size of the rectangle is kept: one at (32, 16) measuring 64 by 64 becomes (0, 0,
    // 64, 64), with no border and no trimmed margin.
    out = {Engine::Rect{0.0f, 0.0f, rect.width, rect.height}, Engine::Rect{0.0f, 0.0f, rect.width, rect.height}, {}};
    ppu = 100.0f;
    return true;
}

} // namespace

// The answer of a texture load for an image that keeps its picture out of the atlas. It
// holds the image by Ref, so an answer after the image went is dropped.
class RuntimeImage::DirectAnswer : public IVexoAsyncRequestFinished {
public:
    DirectAnswer(RuntimeImage* image, AtlasPicture picture) : image_(image), picture_(std::move(picture)) {}
    void OnVexoAsyncRequestFinished(const VexoAsset& asset) override {
        if (RuntimeImage* image = image_.Get()) image->OnDirectLoad(asset, picture_);
    }
    bool HoldsAsset() const override { return image_.Get() != nullptr; }

private:
    Engine::Ref<RuntimeImage> image_;
    AtlasPicture picture_;
};

void RuntimeImage::OnDirectLoad(const VexoAsset& asset, const AtlasPicture& picture) {
    if (Destroyed()) return;
    // The answer counts as current only while both the reference and the material are those the
    // request was made with. A late failure for an earlier picture therefore cannot clear the
    // present one.
    const bool current =
        requestedTexture && *requestedTexture == m_TextureObj && requestedMaterial.Get() == GetMaterial();
    const auto texture = asset.As<Engine::Ref<Engine::Texture>>();
    if (!texture || !texture->Get()) {
        // A failed load must not leave the old picture drawn in the new one's geometry.
        if (!current) return;
        m_mainTexture = nullptr;
        Forget();
        m_SpriteEntry.reset();
        UpdateGeometry();
        if (!building_) SetVerticesDirty();
        return;
    }
    m_mainTexture = texture->Get();
    // A direct load owns its whole texture, hence the full 0 to 1 rectangle. Passing true sets the
    // internal alpha to 1, so the picture shows at once without the fade-in.
    if (current) OnImageLoaded(picture, nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, true);
}

RuntimeImage::~RuntimeImage() { FreeTokens(); }

// The periodic callbacks are started with a bare pointer to this image, so the destructor has to
// cancel them before the object goes.
void RuntimeImage::FreeTokens() {
    FadeinToken.Cancel();
    LerpColorToken.Cancel();
    LerpColorHSBToken.Cancel();
    LerpColorWhiteToken.Cancel();
}

// ---- settings

void RuntimeImage::Forget() {
    m_ObjectRequested.reset();
    m_MaterialRequested = nullptr;
}

// True means that there is a picture and its rectangle is known. The output is written in either
// case, and it is null for a reference with an empty GUID. The flag pictureMade_ is needed beside
// the pointer so that such a null result is remembered too.
bool RuntimeImage::CurrentPicture(AtlasPicture& picture) const {
    // Made once per reference, so a rebuild (a timer's fill every frame) allocates nothing.
    if (!pictureMade_) {
        pictureMade_ = true;
        m_Picture = m_TextureObj.GUID().empty() ? nullptr : PictureSource::For(m_TextureObj);
    }
    picture = m_Picture;
    Engine::Rect rect;
    return picture && picture->TextureRect(rect);
}

// The cached picture, the request and the sprite entry all belong to the old reference and go
// together. A leftover entry would make RequestStep return before asking for the new picture.
// Setting an equal reference changes nothing and starts no load.
void RuntimeImage::textureObj(const VexoBundleObject& value) {
    if (value == m_TextureObj) return;
    m_TextureObj = value;
    m_Picture = nullptr;
    pictureMade_ = false;
    Forget();
    m_SpriteEntry.reset();
    SetVerticesDirty();
}

bool RuntimeImage::ManifestGeometry(RuntimeImageMesh::Picture& out, float& ppu) const {
    AtlasPicture picture;
    return CurrentPicture(picture) && PictureGeometry(picture, out, ppu);
}

// In atlas mode the image's own material was already applied when the picture was drawn into the
// atlas, so the mesh uses a default material instead of applying it twice. The custom flag turns
// this round: RequestStep then gives the atlas no material, and the own one is used here.
Engine::Material* RuntimeImage::material() const {
    Engine::Material* own = GetMaterial();
    if (own != nullptr && (!m_UseAtlas || m_UseCustomMaterial)) return own;
    return defaultMaterial();
}

// The masked kind is needed for a valid clip flag, for the Filled type, or for an active ClipRect
// on this object or an ancestor. The walk up the tree stops at the first one found.
Engine::Material* RuntimeImage::defaultMaterial() const {
    bool masked = m_UseStencil || m_Type == RuntimeImageMesh::Filled;
    for (const Engine::Transform* at = &GetTransform(); at != nullptr && !masked; at = at->Parent())
        if (const auto* clip = at->Owner().GetComponent<Engine::ClipRect>(); clip && clip->IsActiveAndEnabled())
            masked = true;
    return DefaultMaterial(masked);
}

void RuntimeImage::SetMaterial(Engine::Material* value) {
    if (value == GetMaterial()) return;
    Engine::Visual::SetMaterial(value);
    if (!m_UseAtlas) return;
    // The atlas picture was drawn through the old material: ask for it again.
    Forget();
    m_SpriteEntry.reset();
    SetVerticesDirty();
}

// The own flag tells BuildMesh to run RequestStep before building; the base call alone would not
// set it.
void RuntimeImage::SetVerticesDirty() {
    m_VertsDirty = true;
    Engine::Visual::SetVerticesDirty();
}

void RuntimeImage::SetMaterialDirty() {
    m_MaterialDirty = true;
    Engine::Visual::SetMaterialDirty();
}

void RuntimeImage::UseAtlas(bool value) {
    if (value != m_UseAtlas) {
        Forget();
        SetVerticesDirty();
    }
    m_UseAtlas = value;
}

// The range of valid origins depends on the method, so an origin from the old method is not
// carried over. Callers that want another origin must set it after the method.
void RuntimeImage::fillMethod(int value) {
    if (value == m_FillMethod) return;
    m_FillMethod = value;
    m_FillOrigin = 0;
    SetVerticesDirty();
}

void RuntimeImage::fillAmount(float value) { SetField(m_FillAmount, std::clamp(value, 0.0f, 1.0f)); }

// Linear methods have two origins, 0 and 1, while the others have four. Origin 3 stays valid for a
// radial fill but falls back to 0 for Horizontal or Vertical.
void RuntimeImage::ValidateFillSettings() {
    if (m_FillOrigin < 0) m_FillOrigin = 0;
    const bool linear = m_FillMethod == RuntimeImageMesh::Horizontal || m_FillMethod == RuntimeImageMesh::Vertical;
    if (linear && m_FillOrigin >= 2) m_FillOrigin = 0;
    if (!linear && m_FillOrigin >= 4) m_FillOrigin = 0;
    m_FillAmount = std::clamp(m_FillAmount, 0.0f, 1.0f);
}

void RuntimeImage::SetClipRect(Engine::Rect, bool valid) {
    // Clipping itself comes from the clip rectangles above the image; the flag picks the
    // material kind.
    if (m_UseStencil == valid) return;
    m_UseStencil = valid;
    SetMaterialDirty();
}

// ---- queries

Engine::Texture* RuntimeImage::MainTexture() const {
    if (m_UseAtlas) {
        if (const auto atlas = s_atlas.lock()) return atlas->RenderTexture();
        return nullptr;
    }
    return m_mainTexture.Get();
}

// Gives picture pixels per interface unit, by which sizes are divided. The override wins over the
// manifest value, and 100 serves when neither is there. A sprite at 200 on a surface with
// reference 100 gives 2, so 64 pixels take 32 units.
float RuntimeImage::pixelsPerUnit() const {
    float sprite = 100.0f;
    RuntimeImageMesh::Picture geometry;
    if (m_OverridePixelsPerUnit) {
        sprite = m_CustomPixelsPerUnit;
    } else if (float ppu = 100.0f; ManifestGeometry(geometry, ppu)) {
        sprite = ppu;
    }
    float reference = 100.0f;
    if (const Engine::Surface* canvas = Engine::Surface::Enclosing(Owner())) reference = canvas->ReferencePixelsPerUnit();
    return reference != 0.0f ? sprite / reference : sprite / 100.0f;
}

bool RuntimeImage::hasBorder() const {
    if (!m_SpriteEntry) return false;
    const Engine::Vector4& b = m_SpriteEntry->border;
    return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
}

// Works from the loaded sprite entry, so it does nothing before a picture has been answered.
void RuntimeImage::SetNativeSize() {
    if (!m_SpriteEntry) return;
    Engine::RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    const float ppu = pixelsPerUnit();
    // With both anchors at one point the size delta is the size itself; with stretched anchors it
    // would be added to the parent's span.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({m_SpriteEntry->textureRect.width / ppu, m_SpriteEntry->textureRect.height / ppu});
    MarkAllChanged();
}

// Reads the manifest rather than the loaded entry, so layouts get a size before the texture
// arrives. Sliced and tiled pictures can shrink to their borders: left 10 and right 14 at a ratio
// of 2 ask for a width of 12.
float RuntimeImage::PreferredSize(int axis) const {
    RuntimeImageMesh::Picture entry;
    float spritePpu = 100.0f;
    if (!ManifestGeometry(entry, spritePpu)) return 0.0f;
    const float ppu = pixelsPerUnit();
    if (m_Type == RuntimeImageMesh::Sliced || m_Type == RuntimeImageMesh::Tiled) {
        const Engine::Vector4& b = entry.border;
        return (axis == 0 ? b.x + b.z : b.y + b.w) / ppu;
    }
    return (axis == 0 ? entry.rect.width : entry.rect.height) / ppu;
}

// ---- the request and its answers

std::shared_ptr<Vexo::RuntimeAtlas> RuntimeImage::Atlas() {
    if (const auto atlas = s_atlas.lock()) return atlas;
    if (atlasLooked_) return nullptr;
    atlasLooked_ = true;
    const Engine::Surface* canvas = Engine::Surface::Enclosing(Owner());
    if (canvas != nullptr) {
        const Engine::Surface* root = const_cast<Engine::Surface*>(canvas)->RootSurface();
        auto atlas = Vexo::RuntimeAtlas::GetAtlas((root ? root : canvas)->Owner().Name());
        s_atlas = atlas;
        return atlas;
    }
    return nullptr;
}

// Decides whether a rebuild needs a new request. No usable picture means full alpha, an entry
// already present is simply drawn again, and an outstanding request is left to finish. Only when
// none of these holds is the picture asked for.
void RuntimeImage::RequestStep() {
    AtlasPicture picture;
    if (!CurrentPicture(picture)) {
        m_internalAlpha = 1.0f;
        UpdateGeometry();
        return;
    }
    if (m_ObjectRequested && *m_ObjectRequested == m_TextureObj) return;
    if (m_SpriteEntry) {
        UpdateGeometry();
        return;
    }
    if (m_ObjectRequested) return;
    m_ObjectRequested = m_TextureObj;
    m_MaterialRequested = m_UseCustomMaterial ? nullptr : GetMaterial();
    // Must come before the request: an answer may arrive within the call and raise the alpha to 1,
    // and a later reset would hide a picture that is already loaded.
    m_internalAlpha = 0.0f;
    if (m_UseAtlas) {
        if (const auto atlas = Atlas()) {
            atlas->GetTexture(picture, m_MaterialRequested.Get(), this);
        } else {
            OnImageLoaded(picture, m_MaterialRequested.Get(), {0.0f, 0.0f, 1.0f, 1.0f}, false);
        }
    } else if (const auto* bundle = dynamic_cast<const BundleAtlasPicture*>(picture.get())) {
        requestedTexture = m_TextureObj;
        requestedMaterial = GetMaterial();
        bundle->Object().LoadAssetAsync<Engine::Ref<Engine::Texture>>(std::make_shared<DirectAnswer>(this, picture));
    } else {
        // A picture from elsewhere has no texture of its own to load.
        OnImageLoaded(picture, nullptr, {0.0f, 0.0f, 1.0f, 1.0f}, true);
    }
    // Still low alpha means that no finished picture came back during the call, so the fade-in is
    // started here. If OnImageLoaded has started it already, the running token prevents a second
    // one.
    if (m_internalAlpha < 0.5f) UpdateGeometry();
}

// Common end of the atlas, direct and fallback paths. The request is forgotten first; from then on
// the stored entry keeps RequestStep from asking again. If the geometry is unknown the entry stays
// empty, and nothing is drawn.
void RuntimeImage::OnImageLoaded(const AtlasPicture& requestedObj, Engine::Material*, Engine::Rect uvRect,
                                 bool alreadyLoaded) {
    if (Destroyed()) return;
    Forget();
    m_uvRect = uvRect;
    RuntimeImageMesh::Picture geometry;
    float ppu = 100.0f;
    if (PictureGeometry(requestedObj, geometry, ppu)) {
        m_SpriteEntry = geometry;
    } else {
        m_SpriteEntry.reset();
    }
    if (alreadyLoaded) m_internalAlpha = 1.0f;
    UpdateGeometry();
    // An answer inside the rebuild is drawn by that rebuild.
    if (!building_) SetVerticesDirty();
}

void RuntimeImage::OnRuntimeAtlasSizeChanged(const AtlasNode& node) {
    if (Destroyed()) return;
    const Engine::Rect r = node.uvRect;
    // An unchanged rectangle leaves the mesh's texture coordinates valid, so handing over the
    // texture is enough. Otherwise the mesh must be rebuilt with the new coordinates.
    if (r.x == m_uvRect.x && r.y == m_uvRect.y && r.width == m_uvRect.width && r.height == m_uvRect.height) {
        Renderer().SetTexture(MainTexture());
        return;
    }
    m_uvRect = r;
    UpdateGeometry();
    if (!building_) SetVerticesDirty();
}

// Tells whether a picture and material are still what this image shows. Keys are compared, not
// pointers, as equal references may have separate picture objects. With a custom material the
// atlas was given null, so the material is not compared.
bool RuntimeImage::IsTextureValid(const AtlasPicture& textureObj, Engine::Material* mat) {
    if (Destroyed() || !Owner().ActiveInTree() || !textureObj) return false;
    AtlasPicture current;
    if (!CurrentPicture(current) || current->Key() != textureObj->Key()) return false;
    return m_UseCustomMaterial || mat == GetMaterial();
}

// Entry and request both have to go, since either one left behind would stop RequestStep from
// asking the atlas again.
void RuntimeImage::OnRuntimeAtlasReset() {
    if (Destroyed() || !m_UseAtlas) return;
    m_SpriteEntry.reset();
    Forget();
    SetVerticesDirty();
}

void RuntimeImage::UpdateGeometry() {
    // Zero alpha marks a picture that has not been shown yet, so the fade-in starts from here and
    // OnCallback raises the value.
    if (m_internalAlpha <= 0.0f) {
        m_internalAlpha = 0.0f;
        if (!FadeinToken.IsRunning())
            FadeinToken = CallbackManager::PeriodicCallbackPersistent(this, MID_FADEIN, kFadeInSeconds, true);
    }
    Renderer().SetTexture(MainTexture());
    // A running colour fade applies the alpha with each of its own steps.
    if (!LerpColorToken.IsRunning()) ApplyAlpha();
}

void RuntimeImage::ApplyAlpha() {
    Engine::SurfaceRenderer& renderer = Renderer();
    // The three alphas are independent factors: a cross-fade at 0.5, a fade-in at 0.5 and an outer
    // alpha of 1 give 0.25.
    renderer.SetAlpha(m_crossFadeColor.a * m_internalAlpha * externalAlpha);
    renderer.SetColor({m_crossFadeColor.r, m_crossFadeColor.g, m_crossFadeColor.b, 1.0f});
}

void RuntimeImage::SetAlpha(float f) {
    externalAlpha = f;
    ApplyAlpha();
}

// ---- mesh

void RuntimeImage::BuildMesh(Engine::VertexStream& stream) {
    stream.Clear();
    // A culled image returns with its dirty flag still set, so its picture is requested only once
    // it can be seen.
    if (Renderer().Cull()) return;
    if (m_VertsDirty) {
        m_VertsDirty = false;
        // While this is set, an answer arriving inside RequestStep does not mark the vertices
        // dirty again, as the lines below already use its result.
        building_ = true;
        RequestStep();
        building_ = false;
    }
    // The material goes to the renderer with the mesh.
    m_MaterialDirty = false;
    const Engine::RectangleTransform* rect = Frame();
    if (rect == nullptr || !m_SpriteEntry) return;
    RuntimeImageMesh::Settings settings;
    settings.type = m_Type;
    settings.preserveAspect = m_PreserveAspect;
    settings.fillCenter = m_FillCenter;
    settings.fillMethod = m_FillMethod;
    settings.fillAmount = m_FillAmount;
    settings.fillSliced = m_FillSliced;
    settings.fillClockwise = m_FillClockwise;
    settings.fillOrigin = m_FillOrigin;
    settings.pixelsPerUnit = pixelsPerUnit();
    const Engine::Color c = GetColor();
    // The clamp keeps each channel within a byte, and rounding takes 0.5 to 128 rather than 127.
    settings.color = {static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f)),
                      static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f)),
                      static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f)),
                      static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f))};
    RuntimeImageMesh::Build(stream, &*m_SpriteEntry, m_uvRect, rect->GetRect(), rect->Pivot(), settings);
}

void RuntimeImage::OnRectChanged() {
    // The mesh lies in the rectangle's own units, so a resized image builds it again (also
    // outside layouts: a stale mesh would draw at the old size).
    SetVerticesDirty();
    if (isLayoutElement)
        if (Engine::Transform* parent = GetTransform().Parent())
            if (auto* layout = parent->Owner().GetComponent<Engine::LayoutBase>())
                layout->MarkLayoutChanged();
}

// ---- colour cross-fades

void RuntimeImage::StartCrossFade(int methodID, Engine::Color target, float duration, bool ignoreTimeScale,
                                  bool useAlpha, bool useRGB) {
    if (!useAlpha && !useRGB) return;
    if (ColorExtension::IsSameAs(m_crossFadeColor, target)) {
        LerpColorToken.Cancel();
        return;
    }
    mode = useAlpha && useRGB ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    startColor = m_crossFadeColor;
    endColor = target;
    startColorHSB = ToHsb(startColor);
    endColorHSB = ToHsb(endColor);
    if (duration <= 0.0f) {
        // No time to spread over: the step runs once with progress 1 and lands on the target
        // before this returns.
        OnCallback(methodID, 1.0f);
        return;
    }
    // The three kinds of fade share this token, so a new one replaces the one before.
    LerpColorToken.Cancel();
    LerpColorToken = CallbackManager::PeriodicCallback(this, methodID, duration, ignoreTimeScale);
}

void RuntimeImage::CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                                  bool useRGB) {
    StartCrossFade(MID_LERP_COLOR, target, duration, ignoreTimeScale, useAlpha, useRGB);
}

void RuntimeImage::CrossFadeColorHSB(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                                     bool useRGB) {
    StartCrossFade(MID_LERP_COLOR_HSB, target, duration, ignoreTimeScale, useAlpha, useRGB);
}

void RuntimeImage::CrossFadeColorThroughWhite(Engine::Color target, float duration, bool ignoreTimeScale,
                                              bool useAlpha, bool useRGB) {
    StartCrossFade(MID_LERP_COLOR_WHITE, target, duration, ignoreTimeScale, useAlpha, useRGB);
}

// In Alpha mode red, green and blue stay as they are; in RGB mode alpha stays at its starting
// value. Red going from 0.2 to 1 has reached 0.4 at t = 0.25.
void RuntimeImage::ColorStep(float t) {
    if (mode != ColorTweenMode::Alpha) {
        m_crossFadeColor = {startColor.r + (endColor.r - startColor.r) * t,
                            startColor.g + (endColor.g - startColor.g) * t,
                            startColor.b + (endColor.b - startColor.b) * t, startColor.a};
    }
    if (mode != ColorTweenMode::RGB) m_crossFadeColor.a = startColor.a + (endColor.a - startColor.a) * t;
    ApplyAlpha();
}

void RuntimeImage::ColorStepHSB(float t) {
    const Engine::Color mixed = FromHsb(LerpHsb(startColorHSB, endColorHSB, t));
    if (mode != ColorTweenMode::Alpha) m_crossFadeColor = {mixed.r, mixed.g, mixed.b, startColor.a};
    if (mode != ColorTweenMode::RGB) m_crossFadeColor.a = mixed.a;
    ApplyAlpha();
}

void RuntimeImage::ColorStepWhite(float t) {
    const Engine::Color mixed = ColorExtension::LerpThroughWhite(startColor, endColor, t);
    if (mode != ColorTweenMode::Alpha) m_crossFadeColor = {mixed.r, mixed.g, mixed.b, startColor.a};
    if (mode != ColorTweenMode::RGB) m_crossFadeColor.a = mixed.a;
    ApplyAlpha();
}

void RuntimeImage::OnCallback(int methodID, float time) {
    // Set by OnDestroy; a callback that still arrives afterwards only cancels the timers and
    // leaves the renderer alone.
    if (callbackDisabled) {
        FreeTokens();
        return;
    }
    switch (methodID) {
    case MID_FADEIN:
        m_internalAlpha = time;
        if (!LerpColorToken.IsRunning()) ApplyAlpha();
        break;
    case MID_LERP_COLOR: ColorStep(time); break;
    case MID_LERP_COLOR_HSB: ColorStepHSB(time); break;
    case MID_LERP_COLOR_WHITE: ColorStepWhite(time); break;
    default: break;
    }
}

// ---- life cycle

void RuntimeImage::OnEnable() {
    Engine::Visual::OnEnable();
    OnRuntimeAtlasReset();
    // Remembered here so that OnRectChanged can skip the parent search for images outside layouts.
    // A layout added while the image is enabled is not noticed by this check.
    isLayoutElement = Owner().GetComponent<Engine::LayoutBase>() != nullptr;
    if (Engine::Transform* parent = GetTransform().Parent())
        isLayoutElement = isLayoutElement || parent->Owner().GetComponent<Engine::LayoutBase>() != nullptr;
}

void RuntimeImage::OnDisable() {
    Engine::Visual::OnDisable();
    FreeTokens();
    // White is the neutral factor, so a fade cut off here does not tint the image when it is
    // enabled again.
    m_crossFadeColor = Engine::Color::White();
    m_SpriteEntry.reset();
}

void RuntimeImage::OnDestroy() {
    callbackDisabled = true;
    Engine::Visual::OnDestroy();
}

} // namespace Vexo::UI
