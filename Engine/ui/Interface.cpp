/*
 * Rebuilds changed interface parts once a frame and draws the surfaces over the screen. Layouts
 * and visuals that need work wait in two queues until the rebuild hook runs; it places the
 * surfaces, then settles layouts, then builds meshes, because a layout can change the size a mesh
 * is built from. The overlay callback later sorts the surfaces and walks each tree, passing
 * matrix, alpha and clip down to the children. Meshes stay in local space in their renderers and
 * are mapped to screen pixels at each draw.
 */
#include "Engine/ui/Interface.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/FontFace.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/LayoutBase.h"
#include "Engine/ui/Raycaster.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/Visual.h"

#include "Engine/ui/StableSort.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = transform.Parent(); at != nullptr; at = at->Parent())
        ++depth;
    return depth;
}

// Rectangles that do not meet give size zero, not a negative one: x from 0 to 10 against x from 20
// to 25 has x0 = 20 and x1 = 10, so the width is 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Converting a float outside int's range is undefined, so huge values stop at a billion either way
// and NaN, the one value unequal to itself, becomes 0. The limit also leaves room for the
// subtraction in DrawTree: the widest span is 2,000,000,000, which still fits a 32-bit int.
int SaturatedFloor(float v) {
    if (!(v == v)) return 0;
    if (v <= -1e9f) return -1000000000;
    if (v >= 1e9f) return 1000000000;
    return static_cast<int>(std::floor(v));
}

// The added half rounds to nearest, as the cast cuts off the fraction: 255 at factor 0.5 gives
// 128. Factors above 1 stop at 255.
uint8_t Channel(uint8_t value, float factor) {
    const float scaled = static_cast<float>(value) * factor + 0.5f;
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}
} // namespace

Interface::Interface(Host& host) : host_(host) {
    rebuildHook_ = host_.AddFrameHook(FramePhase::InterfaceRebuild, [this] { Rebuild(); });
    overlay_ = host_.Draw().AddOverlay(kOverlayOrder, [this](RenderTarget& screen) { DrawSurfaces(screen); });
}

// Both callbacks hold this object's pointer, so they have to go before it does. The host must
// outlive the interface.
Interface::~Interface() {
    host_.RemoveFrameHook(rebuildHook_);
    host_.Draw().RemoveOverlay(overlay_);
}

// Registering twice keeps the first entry and its sequence number. A surface that was unregistered
// and comes back gets a new number, so it draws after its equals.
void Interface::Register(Surface& surface) {
    for (const SurfaceEntry& entry : surfaces_)
        if (entry.surface.Get() == &surface) return;
    surfaces_.push_back({&surface, nextSequence_++});
}

// Entries whose surface no longer exists are swept out on the same pass.
void Interface::Unregister(Surface& surface) {
    std::erase_if(surfaces_,
                  [&](const SurfaceEntry& e) { return e.surface.Get() == &surface || !e.surface; });
}

void Interface::Register(Raycaster& raycaster) {
    for (const Ref<Raycaster>& each : raycasters_)
        if (each.Get() == &raycaster) return;
    raycasters_.push_back(&raycaster);
}

void Interface::Unregister(Raycaster& raycaster) {
    std::erase_if(raycasters_, [&](const Ref<Raycaster>& r) { return r.Get() == &raycaster || !r; });
}

// Nothing is filtered here. A layout queued twice is rebuilt once, because the first visit clears
// its queued_ flag and the second entry is then skipped.
void Interface::QueueLayout(LayoutBase& layout) { layoutQueue_.push_back(&layout); }
void Interface::QueueVisual(Visual& visual) { visualQueue_.push_back(&visual); }

void Interface::Rebuild() {
    const int width = host_.Draw().ScreenWidth(), height = host_.Draw().ScreenHeight();
    for (const SurfaceEntry& entry : surfaces_)
        if (Surface* surface = entry.surface.Get()) surface->Place(width, height);

    // Layouts may mark more layouts (a group resizing a child group); a few rounds settle it,
    // and a cycle stops instead of hanging the frame.
    for (int round = 0; round < 8 && !layoutQueue_.empty(); ++round) {
        // After the swap, layouts marked during this round go into the other list, so the loop
        // below never walks a list that is growing. They are taken up in the next round.
        layoutWork_.swap(layoutQueue_);
        // Parents are rebuilt before their children, so a child works from the size its parent has
        // just given it. References to vanished layouts sort as depth 0 and are skipped below.
        StableSortInPlace(layoutWork_, [](const Ref<LayoutBase>& a, const Ref<LayoutBase>& b) {
            const LayoutBase* la = a.Get();
            const LayoutBase* lb = b.Get();
            return (la ? Depth(la->GetTransform()) : 0) < (lb ? Depth(lb->GetTransform()) : 0);
        });
        for (const Ref<LayoutBase>& each : layoutWork_) {
            LayoutBase* layout = each.Get();
            if (layout == nullptr || !layout->queued_) continue;
            // Cleared before the rebuild, so a mark the layout receives while it runs is not wiped
            // out afterwards. An inactive layout loses its mark without being rebuilt.
            layout->queued_ = false;
            if (!layout->IsActiveAndEnabled()) continue;
            layout->building_ = true;
            layout->RebuildLayout();
            layout->building_ = false;
            ++layoutRebuilds_;
        }
        layoutWork_.clear();
    }
    if (!layoutQueue_.empty()) {
        Log::Warning("interface layouts kept marking each other; the rest waits for the next frame");
    }

    RebuildVisuals();
    // A font atlas that grew leaves the texts built before it with the old size's uvs: they are
    // built again before anything is drawn.
    for (int round = 0; round < 4 && FontFace::AtlasGrowths() != seenFontGrowths_; ++round) {
        // Noted before the rebuild, so a growth caused by rebuilding the labels differs from this
        // count and brings another round. If the rounds run out, the difference remains and the
        // next frame picks it up. The count covers the atlases of all faces, so a growth in any of
        // them marks the labels found here.
        seenFontGrowths_ = FontFace::AtlasGrowths();
        for (Label* label : FindComponents<Label>())
            label->SetVerticesDirty();
        RebuildVisuals();
    }
}

void Interface::RebuildVisuals() {
    // Visuals queued while this list is worked through land in the emptied queue and wait for the
    // next call.
    visualWork_.swap(visualQueue_);
    for (const Ref<Visual>& each : visualWork_) {
        Visual* visual = each.Get();
        if (visual == nullptr || !visual->queued_) continue;
        if (!visual->IsActiveAndEnabled()) {
            // The mark is dropped along with the queue entry; left set, it would claim a place in
            // a queue the visual is no longer in.
            visual->queued_ = false;
            continue;
        }
        visual->Rebuild();
        ++visualRebuilds_;
    }
    visualWork_.clear();
}

// Made on first need and made again if the texture has since been destroyed. It stands in for
// renderers that have no texture of their own.
Texture& Interface::White() {
    if (Texture* white = white_.Get()) return *white;
    Texture* white = Texture::Create(1, 1, "InterfaceWhite");
    white->Fill({255, 255, 255, 255});
    white_ = white;
    return *white;
}

// Loaded on first use, so an interface that draws no text with it never reads the font file.
FontFace& Interface::DefaultFont() {
    if (!font_) font_ = std::make_unique<FontFace>(FontFace::LoadDefault());
    return *font_;
}

// The parent's matrix stands on the left, so a point goes through the node's own placement first
// and then through each ancestor up to the root.
Matrix4x4 Interface::WorldMatrix(const Transform& transform) {
    const Matrix4x4 local =
        Matrix4x4::Compose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    return transform.Parent() ? WorldMatrix(*transform.Parent()) * local : local;
}

void Interface::DrawSurfaces(RenderTarget& screen) {
    drawOrder_.clear();
    for (const SurfaceEntry& entry : surfaces_) {
        Surface* surface = entry.surface.Get();
        if (surface == nullptr || !surface->IsActiveAndEnabled()) continue;
        // A nested surface without its own sort order is left out here, as the walk through its
        // parent surface draws it. Listing it too would draw it twice.
        if (!surface->IsRoot() && !surface->OverrideSorting()) continue;
        drawOrder_.push_back(entry);
    }
    // Camera-space and world-space surfaces sit under the overlays; then sort order; then
    // the order they were enabled in.
    StableSortInPlace(drawOrder_, [](const SurfaceEntry& a, const SurfaceEntry& b) {
        const Surface& sa = *a.surface.Get();
        const Surface& sb = *b.surface.Get();
        const bool oa = sa.Mode() == SurfaceMode::Overlay, ob = sb.Mode() == SurfaceMode::Overlay;
        // When just one of the two is an overlay, a goes first exactly if b is the overlay. Later
        // surfaces paint over earlier ones, so overlays end up on top.
        if (oa != ob) return ob;
        if (sa.SortOrder() != sb.SortOrder()) return sa.SortOrder() < sb.SortOrder();
        return a.sequence < b.sequence;
    });
    // Depth numbers restart at each draw and run on across surfaces, so a higher number means
    // later in the drawing order of the whole screen.
    nextDepth_ = 0;
    const PixelRect whole{0, 0, screen.Width(), screen.Height()};
    for (const SurfaceEntry& entry : drawOrder_) {
        Surface& surface = *entry.surface.Get();
        Transform& root = surface.GetTransform();
        // Only the ancestors' part is computed here, as DrawTree adds the node's own placement. A
        // nested surface with its own sort order needs this to stay where its parents put it,
        // while its clip starts again from the whole screen.
        const Matrix4x4 parent = root.Parent() ? WorldMatrix(*root.Parent()) : Matrix4x4::Identity();
        const float alpha = InterfaceGroup::Of(surface.Owner()).alpha;
        DrawTree(root, parent, alpha, whole, surface, screen, true);
    }
}

// Visits a node before its children and the children in order, so children cover their parent and
// later siblings cover earlier ones. An inactive object ends the walk for its whole subtree.
void Interface::DrawTree(Transform& node, const Matrix4x4& parentMatrix, float alpha, const PixelRect& clip,
                         Surface& surface, RenderTarget& screen, bool top) {
    SceneObject& object = node.Owner();
    if (!object.ActiveInTree()) return;
    Surface* nested = nullptr;
    const Matrix4x4 matrix =
        parentMatrix * Matrix4x4::Compose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    float ownAlpha = alpha;
    PixelRect ownClip = clip;
    Visual* visual = nullptr;
    // A renderer without a visual on its object draws what another object's visual gave it.
    SurfaceRenderer* renderer = nullptr;
    const Camera* camera = surface.EventCamera();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        if (auto* s = dynamic_cast<Surface*>(component); s && s->IsActiveAndEnabled()) nested = s;
        // The alpha handed to the top node was already worked out from the groups by DrawSurfaces,
        // so applying the node's own group here would count it twice. Further down, a group of 0.4
        // under 0.5 gives 0.2, or 0.4 if it ignores its parents.
        if (!top) {
            if (auto* group = dynamic_cast<InterfaceGroup*>(component); group && group->IsActiveAndEnabled())
                ownAlpha = group->IgnoreParentGroups() ? group->Alpha() : ownAlpha * group->Alpha();
        }
        if (auto* v = dynamic_cast<Visual*>(component); v && v->IsActiveAndEnabled()) visual = v;
        if (auto* r = dynamic_cast<SurfaceRenderer*>(component)) renderer = r;
        if (auto* c = dynamic_cast<ClipRect*>(component); c && c->IsActiveAndEnabled()) {
            if (const RectangleTransform* rect = object.GetRectangleTransform()) {
                const Engine::Rect r = rect->GetRect();
                // Clipping is by upright pixel rectangles, so a rotated ClipRect cuts by the box
                // around its four corners. The bounds start inside out so that the first corner
                // replaces them.
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (Vector3 corner :
                     {Vector3{r.XMin(), r.YMin(), 0.0f}, Vector3{r.XMax(), r.YMax(), 0.0f},
                      Vector3{r.XMin(), r.YMax(), 0.0f}, Vector3{r.XMax(), r.YMin(), 0.0f}}) {
                    Vector3 p = matrix.MapPoint(corner);
                    if (camera) p = camera->ScreenPointOf(p);
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                    y1 = std::max(y1, p.y);
                }
                // Edges are rounded to the nearest pixel: 10.4 becomes 10 and 10.6 becomes 11. The
                // result is cut with the inherited clip, so a nested ClipRect can narrow the area
                // but not widen it.
                const int ix0 = SaturatedFloor(x0 + 0.5f), iy0 = SaturatedFloor(y0 + 0.5f);
                const int ix1 = SaturatedFloor(x1 + 0.5f), iy1 = SaturatedFloor(y1 + 0.5f);
                ownClip = Intersect(ownClip, {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
            }
        }
    }
    // A nested surface with its own sort order draws in its own turn.
    if (!top && nested != nullptr && nested->OverrideSorting()) return;

    // The object's active visual takes precedence over a renderer component found by the loop.
    if (visual != nullptr) renderer = &visual->Renderer();
    const bool maskable = visual == nullptr || visual->Maskable();
    if (renderer != nullptr && ownAlpha > 0.0f) {
        // The number is taken even if the renderer turns out to have nothing to draw, and the
        // branch for zero alpha below does the same. Depths thus follow the tree and do not shift
        // when something fades out.
        renderer->depth_ = nextDepth_++;
        const float a = ownAlpha * renderer->alpha_;
        const PixelRect& cut = maskable ? ownClip : clip;
        if (!renderer->cull_ && !renderer->indices_.empty() && a > 0.0f && cut.width > 0 && cut.height > 0) {
            scratch_.Clear();
            // Room for the largest mesh any renderer may hold, not only for the largest drawn yet.
            const std::size_t room = renderer->vertices_.capacity();
            scratch_.positions.reserve(room);
            scratch_.uvs.reserve(room);
            scratch_.colors.reserve(room);
            scratch_.indices.reserve(renderer->indices_.capacity());
            const Color tint = renderer->color_;
            for (const UiVertex& v : renderer->vertices_) {
                Vector3 p = matrix.MapPoint(v.position);
                if (camera) p = camera->ScreenPointOf(p);
                // Group alpha and the renderer's alpha touch only the alpha channel. A vertex
                // alpha of 200 with tint alpha 1 and a combined alpha of 0.5 gives 100.
                const Color32 c{Channel(v.color.r, tint.r), Channel(v.color.g, tint.g),
                                Channel(v.color.b, tint.b), Channel(v.color.a, tint.a * a)};
                scratch_.AddVertex({p.x, p.y, 0.0f}, v.uv, c);
            }
            // The indices can be copied unchanged because scratch_ was cleared, so its vertex
            // numbers start at 0 just as the renderer's do.
            scratch_.indices.insert(scratch_.indices.end(), renderer->indices_.begin(),
                                    renderer->indices_.end());
            Texture* texture = renderer->texture_.Get();
            if (texture == nullptr) texture = &White();
            const Material* material = renderer->material_.Get();
            if (material == nullptr) material = &host_.Draw().DefaultMaterial();
            host_.Draw().DrawPixels(screen, scratch_, material, 0, &cut, texture);
        }
    } else if (renderer != nullptr) {
        renderer->depth_ = nextDepth_++;
    }
    // Children inherit the narrowed clip and combined alpha, but keep the outer surface and so its
    // camera, even below a nested surface without its own sort order.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        DrawTree(*node.GetChild(i), matrix, ownAlpha, ownClip, surface, screen, false);
}

} // namespace Engine
