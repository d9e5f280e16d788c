#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"

namespace Engine {

// Something that places or sizes rect transforms (layout groups, size fitters). A change marks
// it; the interface lays out every marked one once per frame, outer ones first, before any
// visual rebuilds.
class LayoutBase : public Behaviour, public RectWatcher {
public:
    LayoutBase() = default;
    LayoutBase(const LayoutBase&) = default;

    void MarkLayoutChanged();
    virtual void RebuildLayout() = 0;

    void OnRectChanged() override { MarkLayoutChanged(); }
    void OnParentChanged() override { MarkLayoutChanged(); }

protected:
    void OnEnable() override { MarkLayoutChanged(); }
    void OnDisable() override { queued_ = false; }

private:
    friend class Interface;
    FreshOnCopy<bool> queued_;
    FreshOnCopy<bool> building_;
};

} // namespace Engine
