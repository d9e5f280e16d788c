#pragma once

namespace Engine {

struct PointerData;

// Components that answer pointer events derive from the ones they handle. Events go to the
// first enabled handler on the object hit, or on the nearest ancestor that has one.
class IPointerEnterTarget {
public:
    virtual ~IPointerEnterTarget() = default;
    virtual void OnPointerEnter(PointerData& data) = 0;
};
class IPointerExitTarget {
public:
    virtual ~IPointerExitTarget() = default;
    virtual void OnPointerExit(PointerData& data) = 0;
};
class IPointerDownTarget {
public:
    virtual ~IPointerDownTarget() = default;
    virtual void OnPointerDown(PointerData& data) = 0;
};
class IPointerUpTarget {
public:
    virtual ~IPointerUpTarget() = default;
    virtual void OnPointerUp(PointerData& data) = 0;
};
class IPointerClickTarget {
public:
    virtual ~IPointerClickTarget() = default;
    virtual void OnPointerClick(PointerData& data) = 0;
};
class IDragStartTarget {
public:
    virtual ~IDragStartTarget() = default;
    virtual void OnInitializePotentialDrag(PointerData& data) { (void)data; }
    virtual void OnBeginDrag(PointerData& data) = 0;
};
class IDragTarget {
public:
    virtual ~IDragTarget() = default;
    virtual void OnDrag(PointerData& data) = 0;
};
class IDragEndTarget {
public:
    virtual ~IDragEndTarget() = default;
    virtual void OnEndDrag(PointerData& data) = 0;
};
class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    virtual void OnDrop(PointerData& data) = 0;
};
class IScrollTarget {
public:
    virtual ~IScrollTarget() = default;
    virtual void OnScroll(PointerData& data) = 0;
};
class ISelectTarget {
public:
    virtual ~ISelectTarget() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

} // namespace Engine
