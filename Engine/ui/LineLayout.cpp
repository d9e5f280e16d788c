/*
 * Lays children out in two passes over the same filtered list: the first adds up their sizes and
 * flexible weights, the second sizes and positions each one with a running cursor. Total answers
 * the reverse question, how much room the children need, so a line nested in another line reports
 * its size through LayoutWish. The setters only mark the layout, and the work waits for
 * RebuildLayout.
 */
#include "Engine/ui/LineLayout.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
// Children that take part: active, with a rectangle.
template <class Each> void ForChildren(const Transform& node, Each each) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Transform* child = node.GetChild(i);
        SceneObject& object = child->Owner();
        // Checks the child's own active flag, not the state of its parents.
        if (!object.OwnActive()) continue;
        if (RectangleTransform* rect = object.GetRectangleTransform()) each(*rect);
    }
}
} // namespace

void LineLayout::SetPadding(Padding padding) {
    padding_ = padding;
    MarkLayoutChanged();
}

void LineLayout::SetAlignment(Align along, Align across) {
    along_ = along;
    across_ = across;
    MarkLayoutChanged();
}

void LineLayout::SetControlSize(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
    MarkLayoutChanged();
}

void LineLayout::SetExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
    MarkLayoutChanged();
}

float LineLayout::Total(int axis, bool preferred) const {
    const bool along = axis == static_cast<int>(axis_);
    float total = 0.0f;
    int count = 0;
    ForChildren(GetTransform(), [&](RectangleTransform& rect) {
        const LayoutWish wish = LayoutWish::Of(rect.Owner(), axis);
        const float size = preferred ? wish.preferred : wish.min;
        // Sizes add up along the line, but across it the largest child decides.
        total = along ? total + size : std::max(total, size);
        ++count;
    });
    // Three children of 10 with spacing 5 need 30 + 10 = 40 before padding.
    if (along && count > 1) total += spacing_ * static_cast<float>(count - 1);
    return total + (axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom);
}

// Gives the offset from the start edge: size 40 in room 100 gives 30 for Center and 60 for End.
// The offset is negative when the content is larger than the room.
float LineLayout::Place(float size, float room, Align align) const {
    switch (align) {
    case Align::Center: return (room - size) * 0.5f;
    case Align::End: return room - size;
    case Align::Start: break;
    }
    return 0.0f;
}

void LineLayout::RebuildLayout() {
    RectangleTransform* own = Owner().GetRectangleTransform();
    if (own == nullptr) return;
    const int main = static_cast<int>(axis_);
    const int cross = 1 - main;
    const Vector2 size = own->Size();
    const float innerMain = (main == 0 ? size.x - padding_.left - padding_.right : size.y - padding_.top - padding_.bottom);
    const float innerCross = (cross == 0 ? size.x - padding_.left - padding_.right : size.y - padding_.top - padding_.bottom);
    const bool controlMain = main == 0 ? controlWidth_ : controlHeight_;
    const bool controlCross = cross == 0 ? controlWidth_ : controlHeight_;
    const bool expandMain = main == 0 ? expandWidth_ : expandHeight_;
    const bool expandCross = cross == 0 ? expandWidth_ : expandHeight_;

    // The children's sizes along the line: their wishes, plus a share of the spare room.
    float used = 0.0f, flexible = 0.0f;
    int count = 0;
    ForChildren(GetTransform(), [&](RectangleTransform& rect) {
        const LayoutWish wish = LayoutWish::Of(rect.Owner(), main);
        used += controlMain ? wish.preferred : (main == 0 ? rect.Size().x : rect.Size().y);
        // Expanding gives each child a weight of at least 1, so children without a flexible wish
        // also get a share.
        flexible += expandMain ? std::max(1.0f, wish.flexible) : wish.flexible;
        ++count;
    });
    if (count == 0) return;
    used += spacing_ * static_cast<float>(count - 1);
    // Children that overflow the line are not shrunk; the spare room is just zero.
    const float spare = std::max(0.0f, innerMain - used);
    const bool share = controlMain && flexible > 0.0f && spare > 0.0f;
    // Shared spare room fills the line completely, leaving nothing to align.
    float cursor = share ? 0.0f : Place(used, innerMain, along_);

    ForChildren(GetTransform(), [&](RectangleTransform& rect) {
        const LayoutWish mainWish = LayoutWish::Of(rect.Owner(), main);
        const LayoutWish crossWish = LayoutWish::Of(rect.Owner(), cross);
        Vector2 childSize = rect.Size();
        float mainSize = main == 0 ? childSize.x : childSize.y;
        if (controlMain) {
            // Must match the weight added up in the first pass, or the shares would not sum to the
            // spare room. With room 100, spacing 10, preferred sizes 20 and 30 and weights 1 and
            // 3, the spare 40 splits into 10 and 30, giving sizes 30 and 60.
            const float weight = expandMain ? std::max(1.0f, mainWish.flexible) : mainWish.flexible;
            mainSize = mainWish.preferred + (share ? spare * weight / flexible : 0.0f);
        }
        float crossSize = cross == 0 ? childSize.x : childSize.y;
        if (controlCross) crossSize = expandCross ? innerCross : std::min(innerCross, crossWish.preferred);
        const float crossAt = expandCross && controlCross ? 0.0f : Place(crossSize, innerCross, across_);

        // Children hang from the top-left corner; x runs right and y down.
        const float w = main == 0 ? mainSize : crossSize;
        const float h = main == 0 ? crossSize : mainSize;
        const float x = padding_.left + (main == 0 ? cursor : crossAt);
        const float y = padding_.top + (main == 0 ? crossAt : cursor);
        // Both anchors meet in one point, so the size delta set next is the child's full size.
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetSizeDelta({w, h});
        const Vector2 pivot = rect.Pivot();
        // The anchored position refers to the pivot, which is measured from the bottom, while y
        // counts down from the top. With x 10, y 5, size 40 by 20 and a centred pivot the result
        // is (30, -15).
        rect.SetAnchoredPosition({x + pivot.x * w, -(y + (1.0f - pivot.y) * h)});
        cursor += mainSize + spacing_;
    });
}

} // namespace Engine
