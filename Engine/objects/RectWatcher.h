#pragma once

namespace Engine {

// Told about changes around an interface object. A component of an object with a rect
// transform derives from this to hear them; every hook defaults to nothing.
class RectWatcher {
public:
    virtual ~RectWatcher() = default;
    // Its rectangle's size or place within the parent changed.
    virtual void OnRectChanged() {}
    // Its object (or an ancestor) is about to get, or just got, another parent.
    virtual void OnBeforeParentChange() {}
    virtual void OnParentChanged() {}
    // The chain of enclosing surfaces may differ (a parent change, a surface switched on or off).
    virtual void OnSurfaceTreeChanged() {}
    // An enclosing group's alpha, interactable or raycast setting changed.
    virtual void OnGroupsChanged() {}
};

// Calls `hook` on every watcher of `root`'s subtree (active objects only), parents first.
void NotifyWatchers(class Transform& root, void (RectWatcher::*hook)());

} // namespace Engine
