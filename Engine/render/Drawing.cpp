/*
 * Turns registered cameras and drawers into pixels, and owns the assets, the screen buffer, the
 * overlays and a pool of temporary targets. RenderFrame draws the enabled cameras by depth, then
 * the overlays on the screen, then reports which drawers came into or went out of view.
 * RenderCamera takes the geometry of the drawers in its mask, culls it, sorts it and rasterizes
 * it. renderStamp_ limits geometry to one build per frame, and rendering_ tells nested calls that
 * a frame is under way. DropDead has to run before stored camera or drawer pointers are followed.
 */
#include "Engine/render/Drawing.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Asset.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawer.h"
#include "Engine/render/Frustum.h"
#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

Drawing& Asset::CurrentDrawing() { return Host::Current().Draw(); }

namespace {
PixelRect ToPixels(const Rect& rect) {
    // Edges are rounded rather than the size, so areas that share an edge meet without a gap or
    // overlap: x 0.4 and width 1.2 give edges 0 and 2, thus a width of 2.
    const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
    const int x1 = static_cast<int>(std::lround(rect.XMax())),
              y1 = static_cast<int>(std::lround(rect.YMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
} // namespace

Drawing::Drawing(Host& host) : host_(host) {
    cameraScratch_.reserve(8);
    queue_.reserve(256);
}

Drawing::~Drawing() {
    // Resources may hold handles on one another; handles check liveness, so any order works.
    assets_.clear();
}

void Drawing::AdoptAsset(std::unique_ptr<Asset> asset) {
    const Asset* key = asset.get();
    assets_.emplace(key, std::move(asset));
}

void Drawing::Release(Asset& asset) {
    if (&asset == screen_.get()) {
        Log::Error("the screen buffer cannot be destroyed");
        return;
    }
    // The pool entry goes first, while its handle still finds the asset; the erase below destroys
    // the asset, and the reference must not be used after it.
    std::erase_if(temporaries_, [&asset](const Temporary& t) { return t.target.Get() == &asset; });
    assets_.erase(&asset);
}

RenderTarget& Drawing::ScreenBuffer() {
    if (!screen_) {
        screen_.reset(new RenderTarget(screenWidth_, screenHeight_, 0, "Screen"));
        screen_->Fill({0, 0, 0, 255});
    }
    return *screen_;
}

void Drawing::SetScreenSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size returns here and keeps the picture; a changed one blackens it. Before the
    // screen buffer exists only the numbers are stored, and ScreenBuffer uses them later.
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    if (screen_) {
        screen_->Resize(width, height);
        screen_->Fill({0, 0, 0, 255});
    }
}

Rect Drawing::SafeArea() const {
    // A negative width stands for no area set; a width of 0 is returned as given.
    if (safeArea_.width < 0.0f)
        return {0.0f, 0.0f, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    return safeArea_;
}

Material& Drawing::DefaultMaterial() {
    // Held by handle, so if the material was destroyed a new one is made on the next call.
    if (Material* material = defaultMaterial_.Get()) return *material;
    Material* material = Material::Create(Shader::Find(Shader::kAlphaBlend));
    material->SetName("Default");
    defaultMaterial_ = material;
    return *material;
}

void Drawing::Register(Camera& camera) {
    // A second call keeps the first entry and so its place, which breaks depth ties and decides
    // which main camera MainCamera finds first.
    for (const Registered& each : cameras_)
        if (each.camera == &camera) return;
    cameras_.push_back({&camera, camera.Id()});
}

void Drawing::Unregister(Camera& camera) {
    std::erase_if(cameras_, [&camera](const Registered& each) { return each.camera == &camera; });
}

void Drawing::Register(Drawer& drawer) {
    for (const RegisteredDrawer& each : drawers_)
        if (each.drawer == &drawer) return;
    // Given once, so a drawer that is disabled and enabled again moves to the end of drawers_ but
    // keeps its place among equal draws.
    if (drawer.sequence_ == 0) drawer.sequence_ = nextSequence_++;
    drawers_.push_back({&drawer, drawer.Id()});
}

void Drawing::Unregister(Drawer& drawer) {
    if (drawer.visible_ && !rendering_) drawer.visible_ = false;
    std::erase_if(drawers_, [&drawer](const RegisteredDrawer& each) { return each.drawer == &drawer; });
}

void Drawing::DropDead() {
    // A scene released without callbacks leaves its entries behind; their ids tell.
    std::erase_if(cameras_, [](const Registered& each) { return !ObjectTable::IsAlive(each.id); });
    std::erase_if(drawers_, [](const RegisteredDrawer& each) { return !ObjectTable::IsAlive(each.id); });
}

Camera* Drawing::MainCamera() {
    DropDead();
    for (const Registered& each : cameras_) {
        if (each.camera->IsMain() && each.camera->IsActiveAndEnabled()) return each.camera;
    }
    return nullptr;
}

void Drawing::EnabledCameras(std::vector<Camera*>& out) {
    DropDead();
    out.clear();
    for (const Registered& each : cameras_) {
        if (each.camera->IsActiveAndEnabled()) out.push_back(each.camera);
    }
    // Registration order breaks ties: stable without a buffer the stable sort would take.
    std::sort(out.begin(), out.end(), [this](Camera* a, Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        const auto index = [this](Camera* c) {
            for (std::size_t i = 0; i < cameras_.size(); ++i)
                if (cameras_[i].camera == c) return i;
            return cameras_.size();
        };
        return index(a) < index(b);
    });
}

int Drawing::AddOverlay(int order, std::function<void(RenderTarget&)> draw) {
    const int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void Drawing::RemoveOverlay(int id) {
    for (Overlay& overlay : overlays_) {
        // During a frame the entry is only emptied, because erasing it would shift the indexes
        // RenderFrame is walking; RenderFrame erases it after the last overlay.
        if (overlay.id == id) overlay.draw = nullptr;
    }
    if (!rendering_) std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
}

void Drawing::RenderFrame() {
    if (!drawsFrames_) return;
    EnabledCameras(cameraScratch_);
    // Drawers alone keep the frame going even without a camera: none is seen then, and
    // ReportVisibility has to tell those that were visible before.
    if (cameraScratch_.empty() && overlays_.empty() && drawers_.empty()) return;
    rendering_ = true;
    ++renderStamp_;
    // Cleared once per frame, not per camera, since a drawer counts as visible when at least one
    // camera saw it.
    for (const RegisteredDrawer& each : drawers_)
        each.drawer->seen_ = false;
    for (std::size_t i = 0; i < cameraScratch_.size(); ++i) {
        Camera* camera = cameraScratch_[i];
        if (camera->IsActiveAndEnabled()) RenderCamera(*camera);
    }
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        if (!overlays_[i].draw) continue;
        try {
            overlays_[i].draw(ScreenBuffer());
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
    // Reset before the report, so an overlay removed by a visibility callback is erased right
    // away.
    rendering_ = false;
    ++framesDrawn_;
    ReportVisibility();
}

void Drawing::ReportVisibility() {
    // Callbacks may enable or disable drawers; walk a snapshot by id.
    for (std::size_t i = 0; i < drawers_.size(); ++i) {
        const RegisteredDrawer each = drawers_[i];
        if (!ObjectTable::IsAlive(each.id)) continue;
        Drawer& drawer = *each.drawer;
        if (drawer.seen_ == drawer.visible_) continue;
        // Set before the host is told, so a callback that asks IsVisible gets the new state.
        drawer.visible_ = drawer.seen_.Value();
        host_.ReportVisibility(drawer.Owner(), drawer.visible_);
    }
}

void Drawing::RenderCamera(Camera& camera) {
    DropDead();
    // True when a caller draws one camera outside RenderFrame; the call then takes its own stamp,
    // so geometry is built afresh, and reports visibility itself.
    const bool alone = !rendering_;
    if (alone) ++renderStamp_;
    RenderTarget* target = camera.TargetTexture();
    if (target == nullptr) target = &ScreenBuffer();

    const PixelRect whole{0, 0, target->Width(), target->Height()};
    PixelRect viewport = ToPixels(camera.PixelRect());
    Rasterizer::Target destination{target, viewport, viewport};

    const Matrix4x4 toClip = camera.WorldToClipMatrix();
    const Frustum frustum = Frustum::FromMatrix(toClip);
    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 forward = camera.GetTransform().Forward();
    const uint32_t mask = camera.CullingMask();

    queue_.clear();
    for (const RegisteredDrawer& each : drawers_) {
        Drawer& drawer = *each.drawer;
        if (!drawer.IsActiveAndEnabled()) continue;
        // A layer picks one mask bit, layer 5 testing the value 32; the & 31 keeps the shift below
        // the 32 bits of the mask, where a larger one would be undefined.
        if ((mask & (1u << (drawer.Owner().Layer() & 31))) == 0) continue;
        // Must come before bounds_ is read below, because building the geometry is what updates
        // the bounds.
        const DrawGeometry& geometry = drawer.Geometry(renderStamp_);
        if (geometry.indices.empty() || !frustum.Sees(drawer.bounds_)) continue;
        drawer.seen_ = true;
        const Material* material = drawer.SharedMaterial();
        if (material == nullptr) material = &DefaultMaterial();
        // Distance is measured along the view direction to the centre of the bounds: eye at the
        // origin, forward (0, 0, 1) and centre (3, 0, 10) give 10, not the longer straight line.
        queue_.push_back({layers_.ValueOf(drawer.DrawLayerId()), drawer.SortingOrder(),
                          material->RenderQueue(), Vector3::Dot(drawer.bounds_.center - eye, forward),
                          drawer.sequence_, &drawer});
    }
    std::sort(queue_.begin(), queue_.end(), [](const Queued& a, const Queued& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        // The sequence decides what is still equal, so the unstable std::sort gives the same order
        // every time.
        return a.sequence < b.sequence;
    });
    // No clear where the first draws overwrite the whole viewport anyway (a sky behind everything).
    if (camera.GetClearMode() == ClearMode::Color && !FirstDrawsOverwrite(destination, toClip)) {
        const Color32 clear = ToColor32(camera.BackgroundColor());
        const int x0 = std::max(0, viewport.x), y0 = std::max(0, viewport.y);
        const int x1 = std::min(whole.width, viewport.x + viewport.width);
        const int y1 = std::min(whole.height, viewport.y + viewport.height);
        for (int y = y0; y < y1; ++y) {
            Color32* row = target->Data() + static_cast<std::size_t>(y) * whole.width;
            std::fill(row + x0, row + x1, clear);
        }
    }
    for (const Queued& item : queue_) {
        const Material* material = item.drawer->SharedMaterial();
        if (material == nullptr) material = &DefaultMaterial();
        const Texture* source = item.drawer->SourceTexture();
        // geometry_ is read directly, as the queue loop has already built it for this stamp.
        rasterizer_.Draw(destination, toClip, item.drawer->geometry_, material, 0, source);
    }
    if (alone) ReportVisibility();
}

bool Drawing::FirstDrawsOverwrite(const Rasterizer::Target& destination, const Matrix4x4& toClip) const {
    const Texture& target = *destination.texture;
    const int x0 = std::max(0, destination.viewport.x), y0 = std::max(0, destination.viewport.y);
    const int x1 = std::min(target.Width(), destination.viewport.x + destination.viewport.width);
    const int y1 = std::min(target.Height(), destination.viewport.y + destination.viewport.height);
    if (x0 >= x1 || y0 >= y1) return false;
    // The leading draws that each overwrite the viewport's full height, side by side: a few
    // tiles of a background at most.
    constexpr std::size_t kMost = 8;
    int from[kMost], to[kMost];
    std::size_t count = 0;
    for (; count < queue_.size() && count < kMost; ++count) {
        const Queued& item = queue_[count];
        const Material* material = item.drawer->SharedMaterial();
        // This method is const and cannot create the default; RenderCamera made it while queuing
        // if a drawer needed it.
        if (material == nullptr) material = defaultMaterial_.Get();
        if (material == nullptr) break;
        const PixelRect rect = rasterizer_.OverwrittenRect(destination, toClip, item.drawer->geometry_, material, 0,
                                                           item.drawer->SourceTexture());
        // The first draw that leaves part of the height uncovered ends the run, even if later ones
        // would cover it.
        if (rect.width <= 0 || rect.y > y0 || rect.y + rect.height < y1) break;
        from[count] = rect.x;
        to[count] = rect.x + rect.width;
    }
    // Extends the covered stretch from the left until no span adds to it, whatever order the spans
    // come in. For a viewport from 0 to 100 with spans 50-100 and 0-50, the first pass reaches 50
    // and the second 100; spans 60-100 and 0-50 stop at 50, so the clear is still needed.
    int reach = x0;
    for (bool grew = true; grew && reach < x1;) {
        grew = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (from[i] <= reach && to[i] > reach) {
                reach = to[i];
                grew = true;
            }
        }
    }
    return reach >= x1;
}

void Drawing::DrawFull(const Texture* source, RenderTarget* target, const Material* material, int pass,
                       const PixelRect* area) {
    if (target == nullptr) target = &ScreenBuffer();
    // Built on first use and kept; its corners are already in clip space, so the identity matrix
    // is enough.
    if (fullQuad_.indices.empty()) {
        const Vector3 corners[4] = {
            {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
        const Vector2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        fullQuad_.AddQuad(corners, uvs, {255, 255, 255, 255});
    }
    const PixelRect whole{0, 0, target->Width(), target->Height()};
    // The viewport stays the whole target, so area cuts the picture and does not scale it.
    rasterizer_.Draw({target, whole, area ? *area : whole}, Matrix4x4::Identity(), fullQuad_, material, pass,
                     source);
}

void Drawing::DrawPixels(Texture& target, const DrawGeometry& geometry, const Material* material, int pass,
                         const PixelRect* scissor, const Texture* source) {
    const float w = static_cast<float>(target.Width()), h = static_cast<float>(target.Height());
    // Pixels to clip space over the whole target.
    Matrix4x4 toClip = Matrix4x4::Identity();
    // Scales by 2 / size and then shifts by -1: in a target 200 wide, x 50 becomes 50 * 0.01 - 1 =
    // -0.5, and the edges 0 and 200 become -1 and 1. Depth is flattened to 0.
    toClip.Set(0, 0, 2.0f / w);
    toClip.Set(1, 1, 2.0f / h);
    toClip.Set(2, 2, 0.0f);
    toClip.Set(0, 3, -1.0f);
    toClip.Set(1, 3, -1.0f);
    const PixelRect whole{0, 0, target.Width(), target.Height()};
    rasterizer_.Draw({&target, whole, scissor ? *scissor : whole}, toClip, geometry, material, pass, source);
}

RenderTarget* Drawing::TakeTemporary(int width, int height, int depthBits, Sampling filter) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Dead handles go first, so that Get gives a live target for each entry in the loop below.
    std::erase_if(temporaries_, [](const Temporary& t) { return t.target.Get() == nullptr; });
    for (Temporary& each : temporaries_) {
        RenderTarget* target = each.target.Get();
        if (each.inUse || target->Width() != width || target->Height() != height ||
            target->DepthBits() != depthBits)
            continue;
        // A target is reused on equal size and depth bits, with the filter set anew. It is not
        // cleared here, so it can still hold its last user's pixels.
        each.inUse = true;
        target->SetFilter(filter);
        return target;
    }
    RenderTarget* target = RenderTarget::Create(width, height, depthBits, "Temporary");
    target->SetFilter(filter);
    temporaries_.push_back({target, true});
    return target;
}

void Drawing::ReturnTemporary(RenderTarget& target) {
    for (Temporary& each : temporaries_) {
        if (each.target.Get() == &target) {
            // The target stays allocated in the pool, ready for the next TakeTemporary that
            // matches it.
            each.inUse = false;
            return;
        }
    }
    Log::Warning("a render target that did not come from the temporary pool was released to it", &target);
}

} // namespace Engine
