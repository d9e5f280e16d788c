/*
 * Drives the interface's input from one router per host, ranks raycast hits and tracks the
 * selected object. An enabled router claims the host's current slot if it is free, and its Update
 * then runs the input module found on its own object. RaycastAll gathers the hits of the enabled
 * raycasters and sorts them with Before, so the first result is the one on top.
 */
#include "Engine/ui/EventRouter.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/EventDispatch.h"
#include "Engine/ui/EventTargets.h"
#include "Engine/ui/InputModuleBase.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Raycaster.h"

#include "Engine/ui/StableSort.h"

#include <algorithm>

namespace Engine {

// Asks only for an interface that already exists, so a query does not create one.
EventRouter* EventRouter::Current() {
    Host* host = Host::CurrentOrNull();
    Interface* ui = host ? host->UiIfMade() : nullptr;
    return ui ? ui->CurrentRouter() : nullptr;
}

void EventRouter::OnEnable() {
    Interface& ui = GetHost().Ui();
    if (ui.CurrentRouter() == nullptr) ui.SetCurrentRouter(this);
}

void EventRouter::OnDisable() {
    Host* host = Host::CurrentOrNull();
    if (host == nullptr || host->UiIfMade() == nullptr) return;
    // A router that never held the slot must not clear another's.
    if (host->Ui().CurrentRouter() == this) host->Ui().SetCurrentRouter(nullptr);
}

InputModuleBase* EventRouter::Module() const {
    InputModuleBase* module = Owner().GetComponent<InputModuleBase>();
    return module && module->IsActiveAndEnabled() ? module : nullptr;
}

void EventRouter::Update() {
    // Other enabled routers stay idle, so input is not processed twice in a frame.
    if (GetHost().Ui().CurrentRouter() != this) return;
    if (InputModuleBase* module = Module()) module->Process();
}

void EventRouter::SetSelected(SceneObject* object) {
    if (selecting_) return; // a select handler selecting again would recurse
    if (object == selected_.Get()) return;
    // Stays set through both handlers; a SetSelected call made inside either one is dropped, not
    // queued.
    selecting_ = true;
    // During OnDeselect, Selected still returns the old object; during OnSelect it returns the new
    // one. A null object only deselects.
    Execute<ISelectTarget>(selected_.Get(), [](ISelectTarget& t) { t.OnDeselect(); });
    selected_ = object;
    Execute<ISelectTarget>(object, [](ISelectTarget& t) { t.OnSelect(); });
    selecting_ = false;
}

bool EventRouter::Before(const HitRecord& a, const HitRecord& b) {
    const Raycaster* ma = a.module.Get();
    const Raycaster* mb = b.module.Get();
    // Raycaster priorities count only between two different, living raycasters. A hit whose camera
    // depth is 1 precedes one at depth 0, even if its sorting order is 0 against 50. If either has
    // no camera, that step is skipped.
    if (ma != mb && ma != nullptr && mb != nullptr) {
        const Camera* ca = ma->EventCamera();
        const Camera* cb = mb->EventCamera();
        if (ca != nullptr && cb != nullptr && ca->Depth() != cb->Depth()) return ca->Depth() > cb->Depth();
        if (ma->SortOrderPriority() != mb->SortOrderPriority())
            return ma->SortOrderPriority() > mb->SortOrderPriority();
        if (ma->RenderOrderPriority() != mb->RenderOrderPriority())
            return ma->RenderOrderPriority() > mb->RenderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is compared only between hits of the same raycaster.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    // From here the smaller value wins, unlike the tests above.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventRouter::RaycastAll(const PointerData& data, std::vector<HitRecord>& results) {
    results.clear();
    const std::vector<Ref<Raycaster>>& raycasters = GetHost().Ui().Raycasters();
    // A raycaster on layer 5 is used if its camera's mask contains 1 << 5, which is 32; one
    // without an event camera skips that test.
    for (std::size_t i = 0; i < raycasters.size(); ++i) {
        Raycaster* raycaster = raycasters[i].Get();
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled()) continue;
        // A camera delivers pointer events only to the layers of its event mask.
        if (const Camera* camera = raycaster->EventCamera();
            camera != nullptr && (camera->EventMask() & (1u << raycaster->Owner().Layer())) == 0)
            continue;
        raycaster->Raycast(data, results);
    }
    // Sorted once after the loop, since hits of different raycasters can interleave; full ties
    // keep the order in which they were found.
    StableSortInPlace(results, &EventRouter::Before);
}

// Answers false when the module is absent or disabled.
bool EventRouter::IsPointerOverObject(int pointerId) const {
    const InputModuleBase* module = Module();
    return module != nullptr && module->IsPointerOverObject(pointerId);
}

} // namespace Engine
