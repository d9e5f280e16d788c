#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"

namespace Engine {

// Something that places or sizes rect transforms (layout groups, size fitters). A change marks
// it; the interface lays out every marked one once per frame, outer ones first, before any
// visual rebuilds.
class LayoutBase : public Behaviour, public RectWatcher {
public:
    LayoutBase() = default;
    LayoutBase(const LayoutBase& other) : Behaviour(other), RectWatcher(other) {}

    void MarkLayoutChanged();
    virtual void RebuildLayout() = 0;

    void OnRectChanged() override { MarkLayoutChanged(); }
    void OnParentChanged() override { MarkLayoutChanged(); }

protected:
    void OnEnable() override { MarkLayoutChanged(); }
    void OnDisable() override { queued_ = false; }

private:
    friend class Interface;
    bool queued_ = false;
    bool building_ = false;
};

} // namespace Engine
