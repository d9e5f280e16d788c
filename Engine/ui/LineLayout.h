#pragma once

#include "Engine/ui/LayoutBase.h"
#include "Engine/ui/LayoutSizes.h"

namespace Engine {

// Places its active children one after another along a line (a row or a column), inside
// padding and with spacing between them; it can also size them to their wishes, share spare
// room among them, and stretch them across the line.
class LineLayout : public LayoutBase, public ILayoutSizes {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Align { Start, Center, End };
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };

    LineLayout() = default;
    LineLayout(const LineLayout&) = default;

    Axis LineAxis() const { return axis_; }
    void SetAxis(Axis axis) { Change(axis_, axis); }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { Change(spacing_, spacing); }
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(Padding padding);
    // Where the children sit along the line and across it when they do not fill it.
    void SetAlignment(Align along, Align across);
    // Whether the layout sets the children's width and height to their wishes.
    void SetControlSize(bool width, bool height);
    // Whether spare room goes to children (along) or they stretch across the line.
    void SetExpand(bool width, bool height);

    void RebuildLayout() override;

    float MinSize(int axis) const override { return Total(axis, false); }
    float PreferredSize(int axis) const override { return Total(axis, true); }

private:
    template <class T> void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkLayoutChanged();
    }
    float Total(int axis, bool preferred) const;
    float Place(float size, float room, Align align) const;

    Axis axis_ = Axis::Horizontal;
    float spacing_ = 0.0f;
    Padding padding_;
    Align along_ = Align::Start;
    Align across_ = Align::Start;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

} // namespace Engine
