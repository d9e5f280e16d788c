#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Material.h"
#include "Engine/render/Texture.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/media/post/PostEffectSetting.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Puts a blurred still of the game behind the panels that ask for it: Show captures the main
// camera once at the end of the frame at half resolution, blurs it and fades it in over
// 0.3 s of real time, with the game's cameras off meanwhile; Hide turns them back on and
// fades the still out. It also owns a black full-screen layer. Both draw under the
// interface. Fades run on unscaled time, so they go on while the game is paused.
class PostEffectManager : public VexoSingleton<PostEffectManager> {
public:
    static constexpr std::string_view TypeName = "PostEffectManager";
    static constexpr std::string_view kTemplate = "Other/PostEffectManager";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = kTemplate};
    static constexpr int PostEffectDepth = 24;
    static constexpr std::string_view SHADER_PARAMATER = "_Parameter";
    static constexpr float kFadeSeconds = 0.3f;
    // Overlay orders: under every interface canvas.
    static constexpr int kBackdropOrder = -200;
    static constexpr int kBlackScreenOrder = -100;

    // One picture of the backdrop: a texture shown over the whole screen at an alpha.
    struct BackdropImage {
        Engine::Ref<Engine::Texture> texture;
        float alpha = 1.0f;
        bool active = false;
    };

    std::vector<Engine::Ref<Engine::Camera>> SourceCameras;
    std::vector<Engine::Ref<Engine::Camera>> DisableCameras;
    Engine::Ref<Engine::Camera> RenderCamera;
    Engine::FreshOnCopy<std::array<BackdropImage, 3>> BackgroundTextures;
    Engine::Ref<Engine::Material> blurMaterial;
    PostEffectSetting PanelSettings;
    PostEffectSetting EndGameSettings;
    Engine::Ref<Engine::SceneObject> CanvasGO;
    Engine::Ref<Engine::SceneObject> BlackCanvas;

    PostEffectManager() = default;
    PostEffectManager(const PostEffectManager&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // The template builder for "Other/PostEffectManager" (registers the blur shader too).
    static void RegisterTemplate();

    static void Show();
    static void Hide();

    void SetSourceCamera(Engine::Camera* camera);
    void StartBlur();
    void StartBlur(const PostEffectSetting& setting);
    void ClearBlur();
    void EndBlur() { ClearBlur(); }
    void ShowBlackScreen();
    void HideBlackScreen();
    void RenderBlur(const PostEffectSetting& setting, int imageIndex);
    void ApplyBlur(const PostEffectSetting& setting, int sourceIndex, int targetIndex);

    bool FadingIn() const;
    bool FadingOut() const;
    static Engine::RenderTarget* SourceTexture() { return source.Get(); }
    static Engine::RenderTarget* TargetTexture() { return target.Get(); }
    const PostEffectSetting& SettingInUse() const { return setting_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Capture(std::uint64_t serial);
    void EndFadeOut();
    void DrawBackdrop(Engine::RenderTarget& screen);
    void DrawBlackScreen(Engine::RenderTarget& screen);
    static void ReleaseTextures();
    void ReleaseStill();
    Engine::Routine FadeIn(int shownIndex);
    Engine::Routine FadeOut();

    static inline Engine::Ref<Engine::RenderTarget> source;
    static inline Engine::Ref<Engine::RenderTarget> target;

    Engine::FreshOnCopy<PostEffectSetting> setting_;
    Engine::FreshOnCopy<Engine::RoutineHandle> fadeIn_;
    Engine::FreshOnCopy<Engine::RoutineHandle> fadeOut_;
    // Each Show's end-of-frame capture carries the serial it was asked with; a later Show or
    // a Hide moves it on, so a capture that is no longer wanted does nothing.
    Engine::FreshOnCopy<std::uint64_t> captureSerial_;
    Engine::FreshOnCopy<bool> capturePending_;
    Engine::FreshOnCopy<int> backdropOverlay_;
    Engine::FreshOnCopy<int> blackOverlay_;
    // The shown picture scaled to the screen, and the picture serial it was scaled from; each
    // capture or blur moves the serial on.
    Engine::FreshOnCopy<Engine::Ref<Engine::RenderTarget>> still_;
    Engine::FreshOnCopy<std::uint64_t> stillSerial_;
    Engine::FreshOnCopy<std::uint64_t> pictureSerial_;
    Engine::FreshOnCopy<Engine::DrawGeometry> quad_;
};
