/*
 * Turns each touch into a sequence of interface events. TouchInputModule::Process fetches the
 * touch's data and raycasts it, then handles press and release, and for a finger still down goes
 * on to enter/exit and dragging. The per-pointer data carries the pressed, dragged and entered
 * objects from one frame to the next. When a finger lifts, its data is removed, but what it last
 * pressed is kept so that a later press can count as a double tap.
 */
#include "Engine/ui/InputModuleBase.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/EventDispatch.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/EventTargets.h"

#include <algorithm>

namespace Engine {

namespace {
bool IsAncestorOrSelf(const SceneObject& ancestor, const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
        if (&at->Owner() == &ancestor) return true;
    return false;
}
} // namespace

EventRouter* InputModuleBase::Router() const { return Owner().GetComponent<EventRouter>(); }

// The result points into pointers_, so adding or removing a pointer can leave it dangling; fetch
// it again after either. A new pointer starts with the press, time and click count remembered for
// the same id, which lets a double tap span two touches.
PointerData* InputModuleBase::GetPointerData(int id, bool create, bool* created) {
    if (created) *created = false;
    for (PointerData& data : pointers_)
        if (data.pointerId == id) return &data;
    if (!create) return nullptr;
    if (created) *created = true;
    PointerData data;
    data.pointerId = id;
    for (const PressMemory& memory : memory_) {
        if (memory.pointerId != id) continue;
        data.lastPress = memory.press;
        data.clickTime = memory.time;
        data.clickCount = memory.clicks;
    }
    pointers_.push_back(data);
    return &pointers_.back();
}

// Each id has at most one memory entry: an existing one is overwritten, so the list grows with the
// number of different ids and not with the number of touches.
void InputModuleBase::RemovePointerData(int id) {
    for (const PointerData& data : pointers_) {
        if (data.pointerId != id) continue;
        auto it = std::find_if(memory_.begin(), memory_.end(),
                               [id](const PressMemory& m) { return m.pointerId == id; });
        if (it == memory_.end()) {
            memory_.push_back({id, data.lastPress, data.clickTime, data.clickCount});
        } else {
            it->press = data.lastPress;
            it->time = data.clickTime;
            it->clicks = data.clickCount;
        }
    }
    std::erase_if(pointers_, [id](const PointerData& d) { return d.pointerId == id; });
}

bool InputModuleBase::IsPointerOverObject(int pointerId) const {
    for (const PointerData& data : pointers_)
        if (data.pointerId == pointerId) return data.pointerEnter.Get() != nullptr;
    return false;
}

// A press still held when the module is switched off can no longer end in a click, since
// ProcessPress asks for this flag on release.
void InputModuleBase::DeactivateModule() {
    for (PointerData& data : pointers_)
        data.eligibleForClick = false;
}

PointerData* InputModuleBase::TouchPointerData(const Touch& touch, bool& pressed, bool& released) {
    bool created = false;
    PointerData* data = GetPointerData(touch.fingerId, true, &created);
    data->Reset();
    // A touch seen for the first time counts as pressed whatever its phase, so a finger first met
    // while moving still gets its down event. If that first sight is already a release, both flags
    // are set and ProcessPress runs the press and then the release in one call.
    pressed = created || touch.phase == TouchPhase::Pressed;
    released = touch.phase == TouchPhase::Released || touch.phase == TouchPhase::Cancelled;
    // Must come before the position is overwritten, as the old position is the start of the
    // movement.
    data->delta = created ? Vector2{} : touch.position - data->position;
    if (pressed) data->delta = Vector2{};
    data->position = touch.position;
    data->button = PointerButton::Left;
    EventRouter* router = Router();
    if (router) router->RaycastAll(*data, raycastResults_);
    data->pointerCurrentRaycast = raycastResults_.empty() ? HitRecord{} : raycastResults_.front();
    // The list is shared by the touches. Emptying it here means that without a router the next
    // touch finds no hits instead of this one's.
    raycastResults_.clear();
    return data;
}

void InputModuleBase::HandleEnterExit(PointerData& data, SceneObject* newEnter) {
    SceneObject* old = data.pointerEnter.Get();
    // With no new object, the whole old chain up to the root gets exit events and the work ends.
    // With no old object the loop does nothing, and the code below sends enter events up to the
    // root.
    if (newEnter == nullptr || old == nullptr) {
        for (Transform* at = old ? &old->GetTransform() : nullptr; at != nullptr; at = at->Parent())
            Execute<IPointerExitTarget>(&at->Owner(), [&](IPointerExitTarget& t) { t.OnPointerExit(data); });
        data.pointerEnter = nullptr;
        if (newEnter == nullptr) return;
    }
    if (old == newEnter) return;
    // The common ancestor keeps the pointer; only the objects below it change.
    SceneObject* common = nullptr;
    // The first ancestor of the old object that also holds the new one is the nearest common one.
    // Moving from A/B/C to A/D finds A: C and B get exit events, D gets an enter event, and A
    // hears nothing.
    for (Transform* at = old ? &old->GetTransform() : nullptr; at != nullptr && common == nullptr;
         at = at->Parent())
        if (IsAncestorOrSelf(at->Owner(), *newEnter)) common = &at->Owner();
    for (Transform* at = old ? &old->GetTransform() : nullptr; at != nullptr && &at->Owner() != common;
         at = at->Parent())
        Execute<IPointerExitTarget>(&at->Owner(), [&](IPointerExitTarget& t) { t.OnPointerExit(data); });
    // Set between the two loops, so exit handlers still see the old object in the data and enter
    // handlers see the new one. Enter events start at the new object and climb.
    data.pointerEnter = newEnter;
    for (Transform* at = &newEnter->GetTransform(); at != nullptr && &at->Owner() != common;
         at = at->Parent())
        Execute<IPointerEnterTarget>(&at->Owner(), [&](IPointerEnterTarget& t) { t.OnPointerEnter(data); });
}

void InputModuleBase::ProcessPress(PointerData& data, bool pressed, bool released) {
    SceneObject* current = data.pointerCurrentRaycast.gameObject.Get();
    EventRouter* router = Router();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2{};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Pressing anything other than the selected object, empty space included, clears the
        // selection. This runs before the down event, so a handler that selects something in
        // OnPointerDown keeps its selection.
        if (router && router->Selected() != nullptr && current != router->Selected())
            router->SetSelected(nullptr);
        if (data.pointerEnter.Get() != current) HandleEnterExit(data, current);
        SceneObject* press =
            ExecuteUp<IPointerDownTarget>(current, [&](IPointerDownTarget& t) { t.OnPointerDown(data); });
        // An object that takes clicks but not down events still becomes the pressed object,
        // otherwise the release could not click it.
        if (press == nullptr) press = HandlerObjectUp<IPointerClickTarget>(current);
        const float now = static_cast<float>(GetHost().UnscaledTime());
        // Each press is measured from the one before it, not from the first. Presses of one
        // handler at 1.0, 1.2 and 1.4 s count 1, 2, 3; a further one at 2.0 s starts again at 1.
        if (press != nullptr && press == data.lastPress.Get() && now - data.clickTime < kDoubleTapWindow) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = press;
        data.lastPress = press;
        data.rawPointerPress = current;
        data.pointerDrag = HandlerObjectUp<IDragTarget>(current);
        if (SceneObject* drag = data.pointerDrag.Get())
            Execute<IDragStartTarget>(drag, [&](IDragStartTarget& t) { t.OnInitializePotentialDrag(data); });
    }
    if (released) {
        SceneObject* press = data.pointerPress.Get();
        Execute<IPointerUpTarget>(press, [&](IPointerUpTarget& t) { t.OnPointerUp(data); });
        SceneObject* clickHandler = HandlerObjectUp<IPointerClickTarget>(current);
        // A click needs the release to land on the same click handler that took the press.
        // Otherwise a running drag is offered as a drop, which comes before OnEndDrag so that the
        // drop target still finds pointerDrag and dragging set.
        if (press != nullptr && press == clickHandler && data.eligibleForClick) {
            Execute<IPointerClickTarget>(press, [&](IPointerClickTarget& t) { t.OnPointerClick(data); });
        } else if (data.pointerDrag.Get() != nullptr && data.dragging) {
            ExecuteUp<IDropTarget>(current, [&](IDropTarget& t) { t.OnDrop(data); });
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        if (data.pointerDrag.Get() != nullptr && data.dragging)
            Execute<IDragEndTarget>(data.pointerDrag.Get(), [&](IDragEndTarget& t) { t.OnEndDrag(data); });
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A lifted finger hovers over nothing, so the entered chain gets its exit events before
        // the data is removed.
        HandleEnterExit(data, nullptr);
    }
}

void InputModuleBase::ProcessMove(PointerData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

void InputModuleBase::ProcessDrag(PointerData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const EventRouter* router = Router();
        const float threshold = router ? static_cast<float>(router->DragThreshold()) : 10.0f;
        // Squared lengths are compared to avoid a root. With a threshold of 10, a move of (6, 8)
        // gives 100 >= 100 and starts the drag. The distance is taken from the press position, so
        // slow movement adds up over frames.
        if (!data.useDragThreshold ||
            (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold) {
            Execute<IDragStartTarget>(drag, [&](IDragStartTarget& t) { t.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // Once dragging, the press no longer becomes a click.
    if (data.pointerPress.Get() != drag) {
        // Reached when the drag handler is not the pressed object, which gets its up event now
        // because the release will no longer find it. When both are the same object the press is
        // kept, and a release over it can still click.
        Execute<IPointerUpTarget>(data.pointerPress.Get(), [&](IPointerUpTarget& t) { t.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragTarget>(drag, [&](IDragTarget& t) { t.OnDrag(data); });
}

void TouchInputModule::Process() {
    for (int i = 0; i < TouchCount(); ++i) {
        const Touch touch = GetTouch(i);
        bool pressed = false, released = false;
        PointerData* data = TouchPointerData(touch, pressed, released);
        if (pressed) OnTouchPressed(*data);
        ProcessPress(*data, pressed, released);
        // A released pointer skips the move step, which would send enter events again right after
        // the release sent the exits.
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            RemovePointerData(data->pointerId);
        }
    }
}

} // namespace Engine
