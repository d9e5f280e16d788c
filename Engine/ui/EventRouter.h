#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PointerData.h"

#include <vector>

namespace Engine {

class InputModuleBase;
class SceneObject;

// The interface's event system: each frame the current router runs the input module on its
// object, which raycasts pointers and sends events. It also keeps the selected object.
class EventRouter : public Behaviour {
public:
    EventRouter() = default;
    EventRouter(const EventRouter&) = default;

    // The router of the current host (the first enabled one), or nullptr.
    static EventRouter* Current();

    SceneObject* Selected() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (their select handlers hear it).
    void SetSelected(SceneObject* object);
    bool AlreadySelecting() const { return selecting_; }

    // Pixels a press must move before it becomes a drag.
    int DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(int pixels) { dragThreshold_ = pixels; }

    // Every enabled raycaster's hits, best first: event camera depth (higher first), then the
    // raycasters' sort-order and render-order priorities (higher first), then the sorting
    // layer and order (higher first), depth (deeper first), distance (nearer first) and the
    // raycaster's own order.
    void RaycastAll(const PointerData& data, std::vector<HitRecord>& results);
    static bool Before(const HitRecord& a, const HitRecord& b);

    // Whether the pointer with this id was over an interface object at its last raycast.
    bool IsPointerOverObject(int pointerId) const;
    InputModuleBase* Module() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    FreshOnCopy<Ref<SceneObject>> selected_;
    FreshOnCopy<bool> selecting_;
    int dragThreshold_ = 10;
};

} // namespace Engine
