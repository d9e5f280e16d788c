#pragma once

#include "Engine/core/Rect.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/DrawLayers.h"
#include "Engine/render/Rasterizer.h"
#include "Engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Asset;
class Camera;
class Drawer;
class Material;
class Host;

// The drawing state of one host: its textures, materials, meshes and sprites, the enabled
// cameras and drawers, the screen buffer, the pool of temporary targets and the overlays
// drawn on top of the cameras. A fresh host starts with none of them.
//
// Each frame (`RenderFrame`, run by the host after the render hooks): enabled cameras in
// depth order clear their viewport and draw the drawers they see, sorted; then the overlays
// in their order draw into the screen buffer; then drawers whose visibility changed tell
// their objects (became visible / invisible).
class Drawing {
public:
    static constexpr int kDefaultWidth = 1366;
    static constexpr int kDefaultHeight = 768;

    explicit Drawing(Host& host);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // Takes a new resource; it lives until destroyed or until the host ends.
    template <class T> T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        AdoptAsset(std::unique_ptr<Asset>(std::move(asset)));
        return raw;
    }
    // Frees a resource now (Destroy of a texture, material, mesh or sprite ends here).
    void Release(Asset& asset);
    std::size_t AssetCount() const { return assets_.size(); }

    // The screen buffer the window shows and screenshots save; made black on first use, so
    // a host that never draws holds no picture.
    RenderTarget& ScreenBuffer();
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    Rect SafeArea() const;
    void SetSafeArea(Rect area) { safeArea_ = area; }

    DrawLayers& Layers() { return layers_; }
    // Alpha blend, used by drawers without a material.
    Material& DefaultMaterial();

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Drawer& drawer);
    void Unregister(Drawer& drawer);
    Camera* MainCamera();
    // Enabled cameras in drawing order; clears `out` first.
    void EnabledCameras(std::vector<Camera*>& out);
    std::size_t DrawerCount() const { return drawers_.size(); }

    // Overlays draw into the screen buffer after the cameras, lower order first (equal orders
    // in the order they were added). The interface draws its canvases this way.
    int AddOverlay(int order, std::function<void(RenderTarget& screen)> draw);
    void RemoveOverlay(int id);

    void RenderFrame();
    void RenderCamera(Camera& camera);
    // A headless run that nobody watches may step frames without drawing them: the screen
    // keeps its last picture and no drawer's visibility changes until drawing is on again.
    void SetDrawsFrames(bool draws) { drawsFrames_ = draws; }
    bool DrawsFrames() const { return drawsFrames_; }

    // Draws `source` over the whole of `target` (the screen buffer when nullptr) through a
    // pass of `material` (the engine's copy shader when nullptr), uvs 0..1 over the target.
    // With `area` only those pixels are written (the uvs still span the whole target), so a
    // pass that fills one rectangle of a large target touches only that rectangle.
    void DrawFull(const Texture* source, RenderTarget* target, const Material* material = nullptr,
                  int pass = 0, const PixelRect* area = nullptr);
    // Triangles whose positions are target pixels (z ignored), cut to `scissor` when given.
    void DrawPixels(Texture& target, const DrawGeometry& geometry, const Material* material, int pass = 0,
                    const PixelRect* scissor = nullptr, const Texture* source = nullptr);

    // Render targets lent for a while: one returned is lent again to the next taker of its size,
    // and freed once no one has taken it for `kTemporaryIdleFrames` frames, so the pool holds
    // what the current frames use, not the most a past scene change ever needed at once.
    static constexpr int kTemporaryIdleFrames = 4;
    RenderTarget* TakeTemporary(int width, int height, int depthBits, Sampling filter);
    void ReturnTemporary(RenderTarget& target);
    std::size_t TemporaryCount() const { return temporaries_.size(); }

    // Frames drawn, and pixels the rasteriser wrote so far.
    int FramesDrawn() const { return framesDrawn_; }
    std::size_t PixelsWritten() const { return rasterizer_.PixelsWritten(); }

private:
    struct Registered {
        Camera* camera;
        uint64_t id;
    };
    struct RegisteredDrawer {
        Drawer* drawer;
        uint64_t id;
    };
    struct Overlay {
        int id;
        int order;
        std::function<void(RenderTarget&)> draw;
    };
    struct Temporary {
        Ref<RenderTarget> target;
        bool inUse;
        int returnedFrame = 0;
    };
    struct Queued {
        int layer;
        int order;
        int queue;
        float distance;
        uint64_t sequence;
        Drawer* drawer;
    };

    void AdoptAsset(std::unique_ptr<Asset> asset);
    void ReleaseIdleTemporaries();
    void DropDead();
    // Whether the queue's first draws overwrite every pixel of the destination's viewport.
    bool FirstDrawsOverwrite(const Rasterizer::Target& destination, const Matrix4x4& toClip) const;
    void ReportVisibility();

    Host& host_;
    std::unordered_map<const Asset*, std::unique_ptr<Asset>> assets_;
    std::unique_ptr<RenderTarget> screen_;
    int screenWidth_ = kDefaultWidth;
    int screenHeight_ = kDefaultHeight;
    Rect safeArea_{0.0f, 0.0f, -1.0f, -1.0f};
    DrawLayers layers_;
    Ref<Material> defaultMaterial_;

    std::vector<Registered> cameras_;
    std::vector<RegisteredDrawer> drawers_;
    uint64_t nextSequence_ = 1;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    std::vector<Temporary> temporaries_;

    Rasterizer rasterizer_;
    // Reused every frame, so a warm frame allocates nothing.
    std::vector<Camera*> cameraScratch_;
    std::vector<Queued> queue_;
    DrawGeometry fullQuad_;
    int framesDrawn_ = 0;
    int renderStamp_ = 0;
    bool rendering_ = false;
    bool drawsFrames_ = true;
};

} // namespace Engine
