#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/ui/PointerData.h"

#include <limits>
#include <vector>

namespace Engine {

class Camera;
class Surface;
class Visual;

// Finds what a pointer is over; the event router asks every enabled raycaster and sorts
// their results together.
class Raycaster : public Behaviour {
public:
    Raycaster() = default;
    Raycaster(const Raycaster&) = default;

    // Appends this raycaster's hits for the pointer.
    virtual void Raycast(const PointerData& data, std::vector<HitRecord>& results) = 0;
    virtual Camera* EventCamera() const { return nullptr; }
    // Higher comes first when raycasters differ (the smallest int means "no say").
    virtual int SortOrderPriority() const { return std::numeric_limits<int>::min(); }
    virtual int RenderOrderPriority() const { return std::numeric_limits<int>::min(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Tests every visual of its surface that is a raycast target, has been drawn and lies under
// the pointer (clip rectangles, groups that block raycasts and the visual's own test apply),
// deepest first.
class VisualRaycaster : public Raycaster {
public:
    VisualRaycaster() = default;
    VisualRaycaster(const VisualRaycaster&) = default;

    void Raycast(const PointerData& data, std::vector<HitRecord>& results) override;
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

    bool IgnoreReversed() const { return ignoreReversed_; }
    void SetIgnoreReversed(bool value) { ignoreReversed_ = value; }
    Surface* GetSurface() const;

protected:
    // The candidates under the point, in any order (the caller sorts them by depth).
    virtual void Candidates(Surface& surface, Vector2 point, const Camera* camera, std::vector<Visual*>& out);
private:
    bool ignoreReversed_ = true;
    FreshOnCopy<std::vector<Visual*>> scratch_;
    FreshOnCopy<std::vector<Visual*>> sorted_;
};

// Appends `module`'s hit for each of `count` visuals, already sorted deepest first: with
// `ignoreReversed` a visual turned away from the viewer is skipped; seen through a camera (not
// on an overlay), the distance is along the pointer's ray and a visual behind it is skipped.
void AppendVisualHits(Raycaster& module, Surface& surface, const PointerData& data, const Camera* camera,
                      Visual* const* sorted, std::size_t count, bool ignoreReversed,
                      std::vector<HitRecord>& results);

// Whether the raycast-blocking groups above `visual`'s object let hits through.
bool GroupsBlockRaycasts(const Visual& visual);

} // namespace Engine
