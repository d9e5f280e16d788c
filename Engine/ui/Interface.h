#pragma once

#include "Engine/core/Matrix4x4.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/DrawGeometry.h"
#include "Engine/render/Rasterizer.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/FontFace.h"
#include "Engine/ui/LayoutBase.h"
#include "Engine/ui/Raycaster.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/Visual.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Host;
class Surface;
class Visual;
class LayoutBase;
class Raycaster;
class EventRouter;
class Texture;
class RenderTarget;
class FontFace;
class Transform;

// The interface state of one host: its surfaces, the queues of layouts and visuals waiting to
// be rebuilt, the raycasters, the current event router, and the shared white picture and
// default font. Each frame, in the host's interface-rebuild phase, root surfaces take their
// place on the screen, then dirty layouts rebuild (outer first), then dirty visuals; the
// surfaces draw over the world as a drawing overlay, by sort order, each in hierarchy order.
class Interface {
public:
    // Drawing-overlay order of the interface: above the cameras and most other overlays.
    static constexpr int kOverlayOrder = 1000;

    explicit Interface(Host& host);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    void Register(Surface& surface);
    void Unregister(Surface& surface);
    void Register(Raycaster& raycaster);
    void Unregister(Raycaster& raycaster);
    // Enabled raycasters in the order they were enabled; entries may be dead (skip nullptr).
    const std::vector<Ref<Raycaster>>& Raycasters() const { return raycasters_; }

    void QueueLayout(LayoutBase& layout);
    void QueueVisual(Visual& visual);
    // The frame's rebuild: surfaces, then layouts, then visuals. Tests call it directly too.
    void Rebuild();
    // Draws every surface into `screen` and gives each drawn renderer its depth.
    void DrawSurfaces(RenderTarget& screen);
    // Visuals built and surfaces drawn so far (tests and benchmarks read them).
    uint64_t VisualRebuilds() const { return visualRebuilds_; }
    uint64_t LayoutRebuilds() const { return layoutRebuilds_; }

    EventRouter* CurrentRouter() const { return currentRouter_.Get(); }
    void SetCurrentRouter(EventRouter* router) { currentRouter_ = router; }

    // A 1x1 opaque white texture for visuals without a picture.
    Texture& White();
    FontFace& DefaultFont();

    // The world matrix of `transform` (translate, rotate, scale along the chain).
    static Matrix4x4 WorldMatrix(const Transform& transform);

private:
    struct SurfaceEntry {
        Ref<Surface> surface;
        uint64_t sequence;
    };
    // One pass over the queued visuals.
    void RebuildVisuals();
    void DrawTree(Transform& node, const Matrix4x4& parentMatrix, float alpha, const PixelRect& clip,
                  Surface& surface, RenderTarget& screen, bool top);

    Host& host_;
    std::vector<SurfaceEntry> surfaces_;
    std::vector<SurfaceEntry> drawOrder_;
    uint64_t nextSequence_ = 1;
    std::vector<Ref<Raycaster>> raycasters_;
    std::vector<Ref<LayoutBase>> layoutQueue_;
    std::vector<Ref<LayoutBase>> layoutWork_;
    std::vector<Ref<Visual>> visualQueue_;
    std::vector<Ref<Visual>> visualWork_;
    Ref<EventRouter> currentRouter_;
    Ref<Texture> white_;
    std::unique_ptr<FontFace> font_;
    DrawGeometry scratch_;
    int nextDepth_ = 0;
    uint64_t visualRebuilds_ = 0;
    uint64_t layoutRebuilds_ = 0;
    int rebuildHook_ = 0;
    int overlay_ = 0;
    // The font atlases' growths the texts were last built after.
    int seenFontGrowths_ = FontFace::AtlasGrowths();
};

} // namespace Engine
