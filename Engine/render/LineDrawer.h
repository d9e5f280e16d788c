#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Vector3.h"
#include "Engine/render/Drawer.h"

#include <vector>

namespace Engine {

// A strip of points drawn as one quad per segment in the xy plane, its width and colour
// running from the start values to the end values.
class LineDrawer : public Drawer {
public:
    LineDrawer() = default;
    LineDrawer(const LineDrawer&) = default;

    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Keeps the first points; new ones are at the origin.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // Out of range is ignored.
    void SetPosition(int index, Vector3 position);
    void AddPosition(Vector3 position) { points_.push_back(position); }

    // World points when set (the default), else points in the object's space.
    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool world) { worldSpace_ = world; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

protected:
    void BuildGeometry(DrawGeometry& out) override;

private:
    std::vector<Vector3> points_;
    bool worldSpace_ = true;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

} // namespace Engine
