#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Rect.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/LayoutSizes.h"
#include "Engine/ui/Visual.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/atlas/IRuntimeAtlasElement.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/ui/image/RuntimeImageMesh.h"

#include <memory>
#include <optional>

namespace Vexo {
class RuntimeAtlas;
struct VexoAsset;
}

namespace Vexo::UI {

// The image widget of the interface: one content-bundle picture, by default packed into the
// runtime atlas of its canvas, drawn as a simple quad, a nine-slice or a filled shape. A
// picture that was not in the atlas yet fades in over 0.15 s from the moment it was asked for.
class RuntimeImage : public Engine::Visual,
                     public Vexo::IRuntimeAtlasElement,
                     public CallbackManagement::ICallbackReceiver,
                     public Engine::ILayoutSizes {
public:
    enum class ColorTweenMode { All = 0, RGB = 1, Alpha = 2 };
    // A colour as hue, saturation and brightness (each 0..1) with its alpha.
    struct ColorHSB {
        float h = 0.0f, s = 0.0f, b = 0.0f, a = 1.0f;
    };
    static constexpr int MID_FADEIN = 0;
    static constexpr int MID_LERP_COLOR = 1;
    static constexpr int MID_LERP_COLOR_HSB = 2;
    static constexpr int MID_LERP_COLOR_WHITE = 3;
    static constexpr float kFadeInSeconds = 0.15f;

    RuntimeImage() = default;
    RuntimeImage(const RuntimeImage&) = default;
    ~RuntimeImage() override;

    const VexoBundleObject& textureObj() const { return m_TextureObj; }
    void textureObj(const VexoBundleObject& value);
    bool UseAtlas() const { return m_UseAtlas; }
    void UseAtlas(bool value);
    bool UseCustomMaterial() const { return m_UseCustomMaterial; }
    void UseCustomMaterial(bool value) { m_UseCustomMaterial = value; }
    bool UseStencil() const { return m_UseStencil; }

    // What it renders with: its own material when one is set and it either keeps out of the
    // atlas or asks for its own material; otherwise the default material, since the atlas
    // picture was already drawn through the own material.
    Engine::Material* material() const;
    // A change with the atlas in use forgets the atlas answer, so the picture is asked for
    // again through the new material.
    void material(Engine::Material* value) { SetMaterial(value); }
    void SetMaterial(Engine::Material* value) override;
    Engine::Material* MaterialForRendering() const override { return material(); }
    // "UI/Default-Premultiplied" for masked, stencilled or filled images, else
    // "UI/Default-PremultipliedFast".
    Engine::Material* defaultMaterial() const;

    int type() const { return m_Type; }
    void type(int value) { SetField(m_Type, value); }
    bool preserveAspect() const { return m_PreserveAspect; }
    void preserveAspect(bool value) { SetField(m_PreserveAspect, value); }
    bool fillCenter() const { return m_FillCenter; }
    void fillCenter(bool value) { SetField(m_FillCenter, value); }
    bool fillSliced() const { return m_FillSliced; }
    void fillSliced(bool value) { SetField(m_FillSliced, value); }
    bool fillClockwise() const { return m_FillClockwise; }
    void fillClockwise(bool value) { SetField(m_FillClockwise, value); }
    int fillOrigin() const { return m_FillOrigin; }
    void fillOrigin(int value) { SetField(m_FillOrigin, value); }
    int fillMethod() const { return m_FillMethod; }
    // A new method starts from origin 0.
    void fillMethod(int value);
    float fillAmount() const { return m_FillAmount; }
    void fillAmount(float value);
    // Kept and settable; every point of the rectangle counts as a hit whatever its value.
    float eventAlphaThreshold() const { return m_EventAlphaThreshold; }
    void eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }
    bool overridePixelsPerUnit() const { return m_OverridePixelsPerUnit; }
    void overridePixelsPerUnit(bool value) { SetField(m_OverridePixelsPerUnit, value); }
    float customPixelsPerUnit() const { return m_CustomPixelsPerUnit; }
    void customPixelsPerUnit(float value) { SetField(m_CustomPixelsPerUnit, value); }

    // Checks the fill settings as read from data: origins out of range become 0, the amount
    // is clamped.
    void ValidateFillSettings();

    void SetAlpha(float f);
    float internalAlpha() const { return m_internalAlpha; }
    Engine::Color crossFadeColor() const { return m_crossFadeColor; }
    void CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeColorHSB(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeColorThroughWhite(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                                    bool useRGB);
    void SetClipRect(Engine::Rect rect, bool valid);

    Engine::Texture* MainTexture() const override;
    Engine::Texture* mainTexture() const { return MainTexture(); }
    Engine::Rect uvRect() const { return m_uvRect; }
    float pixelsPerUnit() const;
    bool hasBorder() const;
    bool HasPicture() const { return m_SpriteEntry.has_value(); }
    void SetNativeSize();

    // ILayoutSizes: the preferred size comes from the picture's manifest entry, so it is
    // right before the picture arrives.
    float PreferredSize(int axis) const override;

    // IRuntimeAtlasElement
    void OnImageLoaded(const AtlasPicture& requestedObj, Engine::Material* requestedMat, Engine::Rect uvRect,
                       bool alreadyLoaded) override;
    void OnRuntimeAtlasSizeChanged(const AtlasNode& node) override;
    void OnRuntimeAtlasReset() override;
    bool IsTextureValid(const AtlasPicture& textureObj, Engine::Material* mat) override;
    void InValidate() override {}

    void OnCallback(int methodID, float time) override;
    void FreeTokens();
    void OnGroupsChanged() override { SetVerticesDirty(); }
    void OnRectChanged() override;
    void SetVerticesDirty() override;
    void SetMaterialDirty() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BuildMesh(Engine::VertexStream& stream) override;

private:
    class DirectAnswer;
    void OnDirectLoad(const VexoAsset& asset, const AtlasPicture& picture);

    template <class T> void SetField(T& field, T value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }
    void Forget();
    void RequestStep();
    void UpdateGeometry();
    void ApplyAlpha();
    void StartCrossFade(int methodID, Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB);
    void ColorStep(float t);
    void ColorStepHSB(float t);
    void ColorStepWhite(float t);
    std::shared_ptr<Vexo::RuntimeAtlas> Atlas();
    // The atlas picture of the current reference; false when it names no picture.
    bool CurrentPicture(AtlasPicture& picture) const;
    // The current picture's manifest geometry and pixels per unit; false without a picture.
    bool ManifestGeometry(RuntimeImageMesh::Picture& out, float& ppu) const;
    bool Destroyed() const { return callbackDisabled; }

    VexoBundleObject m_TextureObj;
    mutable Engine::FreshOnCopy<AtlasPicture> m_Picture;
    mutable Engine::FreshOnCopy<bool> pictureMade_;
    bool m_UseAtlas = true;
    bool m_UseCustomMaterial = false;
    bool m_UseStencil = false;
    int m_Type = RuntimeImageMesh::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    int m_FillMethod = RuntimeImageMesh::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillSliced = false;
    bool m_FillClockwise = true;
    int m_FillOrigin = 0;
    float m_EventAlphaThreshold = 1.0f;
    bool m_OverridePixelsPerUnit = false;
    float m_CustomPixelsPerUnit = 100.0f;

    Engine::FreshOnCopy<std::weak_ptr<Vexo::RuntimeAtlas>> s_atlas;
    Engine::FreshOnCopy<bool> atlasLooked_;
    Engine::FreshOnCopy<std::optional<RuntimeImageMesh::Picture>> m_SpriteEntry;
    Engine::FreshOnCopy<Engine::Ref<Engine::Texture>> m_mainTexture;
    Engine::FreshOnCopy<Engine::Rect, &Engine::WholeValue<Engine::Rect, 0, 0, 1, 1>> m_uvRect;
    Engine::FreshOnCopy<bool> isLayoutElement;
    Engine::FreshOnCopy<bool, true> m_VertsDirty;
    Engine::FreshOnCopy<bool, true> m_MaterialDirty;
    Engine::FreshOnCopy<std::optional<VexoBundleObject>> m_ObjectRequested;
    Engine::FreshOnCopy<std::optional<VexoBundleObject>> requestedTexture;
    Engine::FreshOnCopy<Engine::Ref<Engine::Material>> requestedMaterial;
    Engine::FreshOnCopy<Engine::Ref<Engine::Material>> m_MaterialRequested;
    Engine::FreshOnCopy<ColorTweenMode, ColorTweenMode::All> mode;
    Engine::FreshOnCopy<Engine::Color, &Engine::Color::White> startColor;
    Engine::FreshOnCopy<Engine::Color, &Engine::Color::White> endColor;
    Engine::FreshOnCopy<ColorHSB> startColorHSB;
    Engine::FreshOnCopy<ColorHSB> endColorHSB;
    Engine::FreshOnCopy<Engine::Color, &Engine::Color::White> m_crossFadeColor;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> externalAlpha;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> m_internalAlpha;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> FadeinToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> LerpColorToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> LerpColorHSBToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> LerpColorWhiteToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<bool> building_;
};

} // namespace Vexo::UI
