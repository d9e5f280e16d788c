/*
 * Freezes the scene into a picture, can blur it, and shows it as a full-screen backdrop. StartBlur
 * only posts a capture; when that runs, the source cameras are disabled and rendered once into a
 * temporary target, the blur shader makes a second picture from it, and a routine fades that one
 * in. ClearBlur enables the cameras again and fades the picture out before the targets are
 * returned. Two overlays do the drawing from the state left by these steps. One serial number
 * discards outdated captures, another tells when the cached still is out of date.
 */
#include "ExternalShared/media/post/PostEffectManager.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Templates.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Screen.h"
#include "ExternalShared/media/post/BlurShader.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kParameter = Engine::PropertyId(PostEffectManager::SHADER_PARAMATER);

void SetCameraEnabled(const Engine::Ref<Engine::Camera>& ref, bool enabled) {
    if (Engine::Camera* camera = ref.Get()) camera->SetEnabled(enabled);
}

void SetCameraClears(const Engine::Ref<Engine::Camera>& ref, bool clears) {
    if (Engine::Camera* camera = ref.Get())
        camera->SetClearMode(clears ? Engine::ClearMode::Color : Engine::ClearMode::Nothing);
}

void SetObjectActive(const Engine::Ref<Engine::SceneObject>& ref, bool active) {
    if (Engine::SceneObject* object = ref.Get()) object->SetActive(active);
}

void ReleaseTarget(Engine::Ref<Engine::RenderTarget>& ref) {
    // The reference is cleared after the return, so releasing the same one twice does no harm.
    if (Engine::RenderTarget* texture = ref.Get()) Engine::RenderTarget::ReturnTemporary(texture);
    ref.Reset();
}

// A shift of the screen size by the low five bits, leaving at least one pixel.
int Shifted(int size, int downsample) { return std::max(1, size >> (downsample & 31)); }

// The screen-filling quad of the backdrop's pictures, built in `quad` (kept, so no frame allocates).
void DrawFullScreen(Engine::Drawing& drawing, Engine::RenderTarget& screen, Engine::DrawGeometry& quad,
                    const Engine::Texture* texture, Engine::Color32 tint) {
    // The quad of the previous call is still in here and would be drawn again.
    quad.Clear();
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    quad.AddQuad({Engine::Vector3{0.0f, 0.0f, 0.0f}, {w, 0.0f, 0.0f}, {w, h, 0.0f}, {0.0f, h, 0.0f}},
                 {Engine::Vector2{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}, tint);
    drawing.DrawPixels(screen, quad, &drawing.DefaultMaterial(), 0, nullptr, texture);
}

uint8_t AlphaByte(float alpha) {
    // A value that is not finite counts as 0, because clamp would let NaN through to lround. An
    // alpha of 0.5 gives 127.5 and rounds to 128.
    return static_cast<uint8_t>(
        std::lround(std::clamp(std::isfinite(alpha) ? alpha : 0.0f, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void PostEffectManager::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton::RemapReferences(map);
    for (auto* list : {&SourceCameras, &DisableCameras}) {
        for (Engine::Ref<Engine::Camera>& camera : *list)
            camera = map.Remap(camera);
    }
    RenderCamera = map.Remap(RenderCamera);
    CanvasGO = map.Remap(CanvasGO);
    BlackCanvas = map.Remap(BlackCanvas);
}

void PostEffectManager::RegisterTemplate() {
    // Registered before the template, whose builder creates the blur material by this shader's
    // name.
    BlurShader::Register();
    Engine::Templates::Register(std::string(kTemplate), [](Engine::SceneObject& root) {
        auto* manager = root.AddComponent<PostEffectManager>();
        Engine::SceneObject* cameraObject = Engine::SceneObject::Create("RenderCamera", root.GetTransform());
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(Engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        // With an empty culling mask the camera draws no objects; what it adds is its black clear,
        // which SetCameraClears switches on and off.
        camera->SetCullingMask(0);
        camera->SetDepth(100.0f);
        camera->SetEnabled(false);
        manager->RenderCamera = camera;
        Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas", root.GetTransform());
        // Inactive means not drawn: the overlays test ActiveInTree on the two canvas objects
        // before they draw.
        canvas->SetActive(false);
        manager->CanvasGO = canvas;
        Engine::SceneObject* black = Engine::SceneObject::Create("BlackCanvas", root.GetTransform());
        black->SetActive(false);
        manager->BlackCanvas = black;
        manager->blurMaterial = Engine::Material::Create(BlurShader::kName);
        manager->PanelSettings = {1, 3.0f, 2, true};
        manager->EndGameSettings = {2, 2.0f, 1, true};
    });
}

void PostEffectManager::Awake() {
    VexoSingleton::Awake();
    // The initialiser of a local static runs once, so the reset is added a single time however
    // many managers wake. It clears the two target references, which are static and thus shared
    // between managers.
    static const bool registered = (FrameworkStatics::AddReset([] {
                                        source.Reset();
                                        target.Reset();
                                    }),
                                    true);
    (void)registered;
    // The overlays capture a Ref instead of the bare pointer, so a call after the manager has gone
    // does nothing.
    Engine::Ref<PostEffectManager> self(this);
    Engine::Drawing& drawing = GetHost().Draw();
    backdropOverlay_ = drawing.AddOverlay(kBackdropOrder, [self](Engine::RenderTarget& screen) {
        if (PostEffectManager* manager = self.Get()) manager->DrawBackdrop(screen);
    });
    blackOverlay_ = drawing.AddOverlay(kBlackScreenOrder, [self](Engine::RenderTarget& screen) {
        if (PostEffectManager* manager = self.Get()) manager->DrawBlackScreen(screen);
    });
}

void PostEffectManager::OnDestroy() {
    Engine::Drawing& drawing = GetHost().Draw();
    // The overlays go first, so neither can draw from pictures that are released below.
    drawing.RemoveOverlay(backdropOverlay_);
    drawing.RemoveOverlay(blackOverlay_);
    ReleaseTextures();
    ReleaseStill();
    VexoSingleton::OnDestroy();
}

void PostEffectManager::Show() {
    PostEffectManager* manager = Instance();
    if (manager == nullptr) return;
    manager->SetSourceCamera(Engine::Camera::Main());
    manager->StartBlur(manager->PanelSettings);
}

void PostEffectManager::Hide() {
    if (PostEffectManager* manager = Instance()) manager->ClearBlur();
}

void PostEffectManager::SetSourceCamera(Engine::Camera* camera) {
    // Cameras beyond the first are dropped, so an earlier list is replaced as a whole. A null
    // camera may stay in the list, since RenderBlur skips it.
    SourceCameras.resize(1);
    SourceCameras[0] = camera;
}

void PostEffectManager::StartBlur() { StartBlur(PanelSettings); }

void PostEffectManager::StartBlur(const PostEffectSetting& setting) {
    // DrawBackdrop may have switched the clear off while its still covered the screen.
    SetCameraClears(RenderCamera, true);
    setting_ = setting;
    // A running fade-out is stopped and its ending done at once. Left running, it would later
    // release the targets of the new picture.
    if (fadeOut_) {
        StopRoutine(fadeOut_);
        fadeOut_ = {};
        EndFadeOut();
    }
    StopRoutine(fadeIn_);
    fadeIn_ = {};
    // Names this request. If StartBlur is called twice before the posted work runs, with serials 1
    // and 2, the capture for 1 finds 2 stored and returns, so only one picture is taken.
    const std::uint64_t serial = ++captureSerial_;
    capturePending_ = true;
    Engine::Ref<PostEffectManager> self(this);
    // The end of this frame: after the cameras have drawn it.
    GetHost().Post([self, serial] {
        if (PostEffectManager* manager = self.Get()) manager->Capture(serial);
    });
}

void PostEffectManager::Capture(std::uint64_t serial) {
    if (serial != captureSerial_ || !capturePending_) return;
    capturePending_ = false;
    // Tested before anything is touched: with an inactive owner the request ends here, and the
    // cameras and canvas stay as they are.
    if (!Owner().ActiveInTree()) return;
    SetObjectActive(CanvasGO, true);
    // Has to come before ApplyBlur, which reads image 0 and writes its result to image 1.
    RenderBlur(setting_, 0);
    int shown = 0;
    if (setting_.UseBlur) {
        ApplyBlur(setting_, 0, 1);
        shown = 1;
    }
    fadeIn_ = StartRoutine(FadeIn(shown));
}

Engine::Routine PostEffectManager::FadeIn(int shownIndex) {
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::UnscaledDeltaTime();
        // Unscaled time lets the fade run on while game time is paused. A quarter of kFadeSeconds
        // gives an alpha of 0.25, and min holds it at 1 when the last frame overshoots.
        if (shownIndex == 1) BackgroundTextures[1].alpha = std::min(1.0f, elapsed / kFadeSeconds);
    }
    // With blur on, the sharp picture has lain under the fading one and is now covered. The image
    // lets go of the texture before its target is returned, so it never refers to a target that is
    // back in the pool.
    BackdropImage& raw = BackgroundTextures[0];
    raw.active = false;
    raw.texture.Reset();
    ReleaseTarget(source);
    fadeIn_ = {};
}

void PostEffectManager::RenderBlur(const PostEffectSetting&, int imageIndex) {
    // Targets of an earlier picture are returned first, because assigning source below would lose
    // the reference needed to return them.
    ReleaseTextures();
    SetCameraEnabled(RenderCamera, false);
    // Half the screen each way, so 1920 by 1080 is captured as 960 by 540, and never less than one
    // pixel a side.
    const int width = std::max(1, Engine::Screen::Width() / 2);
    const int height = std::max(1, Engine::Screen::Height() / 2);
    source = Engine::RenderTarget::TakeTemporary(width, height, PostEffectDepth, Engine::Sampling::Smooth);
    for (const Engine::Ref<Engine::Camera>& camera : DisableCameras)
        SetCameraEnabled(camera, false);
    for (const Engine::Ref<Engine::Camera>& ref : SourceCameras) {
        Engine::Camera* camera = ref.Get();
        if (camera == nullptr) continue;
        // Disabled, the camera stops drawing on its own, and Render draws it once on demand. Its
        // target is set back to null afterwards so that it draws to the screen again when
        // ClearBlur enables it.
        camera->SetEnabled(false);
        camera->SetTargetTexture(source.Get());
        camera->Render();
        camera->SetTargetTexture(nullptr);
    }
    if (imageIndex >= 0 && imageIndex < static_cast<int>(BackgroundTextures.size())) {
        BackdropImage& image = BackgroundTextures[static_cast<std::size_t>(imageIndex)];
        image.texture = source.Get();
        image.active = true;
    }
    // Tells DrawBackdrop that a still made from the previous picture no longer fits.
    ++pictureSerial_;
    SetCameraEnabled(RenderCamera, true);
}

void PostEffectManager::ApplyBlur(const PostEffectSetting& setting, int sourceIndex, int targetIndex) {
    const auto inRange = [this](int index) {
        return index >= 0 && index < static_cast<int>(BackgroundTextures.size());
    };
    Engine::Material* material = blurMaterial.Get();
    if (!inRange(sourceIndex) || !inRange(targetIndex) || material == nullptr) {
        Engine::Log::Error("the backdrop blur needs its material and two of its three images", this);
        return;
    }
    // Each step of downsample halves the side: 1080 with a value of 2 gives 270.
    const int width = Shifted(Engine::Screen::Width(), setting.downsample);
    const int height = Shifted(Engine::Screen::Height(), setting.downsample);
    const auto temporary = [width, height] {
        return Engine::RenderTarget::TakeTemporary(width, height, PostEffectDepth, Engine::Sampling::Smooth);
    };
    Engine::Drawing& drawing = GetHost().Draw();
    material->SetVectorProperty(kParameter, {setting.blurSize, -setting.blurSize, 0.0f, 0.0f});
    ReleaseTarget(target);
    Engine::RenderTarget* current = temporary();
    drawing.DrawFull(BackgroundTextures[static_cast<std::size_t>(sourceIndex)].texture.Get(), current,
                     material, 0);
    // At most a few dozen passes: each one is a full-target pass in software.
    const int iterations = std::clamp(setting.iterations, 0, 32);
    // A round draws across into one fresh target and up into another, returning each input once it
    // has been read. The loop thus holds at most two temporaries at a time, and no pass reads the
    // target it writes.
    for (int i = 0; i < iterations; ++i) {
        // The taps move one texel further apart each round: a blurSize of 3 with two iterations
        // blurs at 3, then at 4.
        const float size = setting.blurSize + static_cast<float>(i);
        material->SetVectorProperty(kParameter, {size, -size, 0.0f, 0.0f});
        Engine::RenderTarget* across = temporary();
        drawing.DrawFull(current, across, material, 1);
        Engine::RenderTarget::ReturnTemporary(current);
        Engine::RenderTarget* up = temporary();
        drawing.DrawFull(across, up, material, 2);
        Engine::RenderTarget::ReturnTemporary(across);
        current = up;
    }
    // Kept in target so that ReleaseTextures can return it later; the image only refers to it.
    // With zero iterations this is the reduced copy from pass 0.
    target = current;
    BackdropImage& image = BackgroundTextures[static_cast<std::size_t>(targetIndex)];
    image.texture = current;
    image.active = true;
    // Starts invisible; FadeIn raises it from here.
    image.alpha = 0.0f;
    ++pictureSerial_;
}

void PostEffectManager::ClearBlur() {
    SetCameraClears(RenderCamera, true);
    // Together with the new serial this cancels a capture that is posted but has not run;
    // otherwise it would disable the cameras again after they are enabled below.
    capturePending_ = false;
    ++captureSerial_;
    StopRoutine(fadeIn_);
    fadeIn_ = {};
    // The cameras in both lists are enabled before the fade starts, whatever their state was
    // before the capture.
    for (const Engine::Ref<Engine::Camera>& camera : SourceCameras)
        SetCameraEnabled(camera, true);
    for (const Engine::Ref<Engine::Camera>& camera : DisableCameras)
        SetCameraEnabled(camera, true);
    StopRoutine(fadeOut_);
    fadeOut_ = {};
    // An inactive owner gets no fade: the ending runs within this call, so the targets do not wait
    // for a routine.
    if (!Owner().ActiveInTree()) {
        EndFadeOut();
        return;
    }
    fadeOut_ = StartRoutine(FadeOut());
}

Engine::Routine PostEffectManager::FadeOut() {
    // Starts from the present alpha, so clearing in the middle of a fade-in does not jump. From
    // 0.6, half of the time leaves 0.3.
    const float from = BackgroundTextures[1].alpha;
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::UnscaledDeltaTime();
        BackgroundTextures[1].alpha = from * (1.0f - std::min(1.0f, elapsed / kFadeSeconds));
    }
    // A second wait of the same length follows with image 1 at alpha 0, so the targets are held,
    // and FadingOut stays true, for about twice kFadeSeconds.
    elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::UnscaledDeltaTime();
    }
    fadeOut_ = {};
    EndFadeOut();
}

void PostEffectManager::EndFadeOut() {
    for (BackdropImage& image : BackgroundTextures) {
        // The images let go before ReleaseTextures returns the targets, which may then be handed
        // out again for other uses.
        image.texture.Reset();
        image.active = false;
    }
    ReleaseTextures();
    ReleaseStill();
    SetCameraEnabled(RenderCamera, false);
    SetObjectActive(CanvasGO, false);
}

void PostEffectManager::ShowBlackScreen() { SetObjectActive(BlackCanvas, true); }
void PostEffectManager::HideBlackScreen() { SetObjectActive(BlackCanvas, false); }

// A pending capture counts as well, so this is true from StartBlur on, before the routine exists.
bool PostEffectManager::FadingIn() const { return capturePending_ || fadeIn_.IsRunning(); }
bool PostEffectManager::FadingOut() const { return fadeOut_.IsRunning(); }

void PostEffectManager::ReleaseTextures() {
    ReleaseTarget(source);
    ReleaseTarget(target);
}

void PostEffectManager::ReleaseStill() {
    if (still_.Get() != nullptr) Engine::DestroyNow(still_);
    still_.Reset();
    stillSerial_ = 0;
}

void PostEffectManager::DrawBackdrop(Engine::RenderTarget& screen) {
    const Engine::SceneObject* canvas = CanvasGO.Get();
    if (canvas == nullptr || !canvas->ActiveInTree()) return;
    // Stays null until an image qualifies. The test for a count of 1 stands first in the condition
    // below, so a null pointer is not followed.
    const BackdropImage* shown = nullptr;
    int count = 0;
    for (const BackdropImage& image : BackgroundTextures) {
        if (!image.active || image.texture.Get() == nullptr) continue;
        shown = &image;
        ++count;
    }
    // Once faded in, the backdrop is one opaque picture over the whole screen, and the scene
    // under it stands still: it is scaled to the screen once and copied on every frame after.
    if (count == 1 && AlphaByte(shown->alpha) == 255 && shown->texture.Get()->Opaque()) {
        Engine::RenderTarget* still = still_.Get();
        const bool fits =
            still != nullptr && still->Width() == screen.Width() && still->Height() == screen.Height();
        // A new size needs a new still, while a new picture of the same size is drawn into the
        // existing one.
        if (!fits || stillSerial_ != pictureSerial_) {
            if (!fits) {
                ReleaseStill();
                still = Engine::RenderTarget::Create(screen.Width(), screen.Height(), 0, "BackdropStill");
                still_ = still;
            }
            DrawFullScreen(GetHost().Draw(), *still, quad_, shown->texture.Get(), {255, 255, 255, 255});
            stillSerial_ = pictureSerial_;
        }
        // The still covers every pixel: the backdrop camera's clear under it can stop.
        SetCameraClears(RenderCamera, false);
        const Engine::RenderTarget& picture = *still;
        // Copies the pixels as one block, which works only because the still was just made or
        // checked to have the screen's exact size.
        std::copy_n(picture.Data(),
                    static_cast<std::size_t>(screen.Width()) * static_cast<std::size_t>(screen.Height()),
                    screen.Data());
        return;
    }
    SetCameraClears(RenderCamera, true);
    // List order is drawing order, so during a fade-in the blurred image 1 is blended over the
    // sharp image 0.
    for (const BackdropImage& image : BackgroundTextures) {
        const Engine::Texture* texture = image.texture.Get();
        if (!image.active || texture == nullptr) continue;
        DrawFullScreen(GetHost().Draw(), screen, quad_, texture, {255, 255, 255, AlphaByte(image.alpha)});
    }
}

void PostEffectManager::DrawBlackScreen(Engine::RenderTarget& screen) {
    const Engine::SceneObject* black = BlackCanvas.Get();
    // Can share quad_ with the backdrop because DrawFullScreen rebuilds it on each call.
    if (black != nullptr && black->ActiveInTree())
        DrawFullScreen(GetHost().Draw(), screen, quad_, nullptr, {0, 0, 0, 255});
}
