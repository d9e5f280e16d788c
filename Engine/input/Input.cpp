/*
 * Collects pointer, key and touch events in queues and turns them into a stable picture for one
 * frame. The Queue functions only store; NewFrame, hooked to the start of each frame, moves the
 * stored events into the fields that the query functions read. Presses therefore show for a single
 * frame, whereas touches persist until they lift. The pointer position bypasses the queue and
 * changes at once.
 */
#include "Engine/input/Input.h"

#include "Engine/loop/Host.h"

#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

namespace Engine {

namespace {
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct InputState {
    // The queued presses become the frame's at the start of each frame.
    explicit InputState(Host& host) { host.AddFrameHook(FramePhase::FrameStart, &Input::NewFrame); }

    bool pointerQueued = false;
    bool pointerDown = false;
    std::bitset<kKeyCount> keysQueued;
    std::bitset<kKeyCount> keysDown;
    Vector2 pointerPosition{};

    struct QueuedTouch {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    std::vector<QueuedTouch> queuedTouches;
    std::vector<Touch> touches; // this frame's
};

// Queued presses belong to the running host, so a new one starts with none.
InputState& State() { return Host::CurrentAttached<InputState>(); }

// Keeps bad values away from the bitsets, whose test and set throw when out of range; a negative
// value becomes huge in the cast and is refused too.
bool IsKey(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
} // namespace

bool Input::PointerWentDown() { return State().pointerDown; }

bool Input::KeyWentDown(Key key) {
    return IsKey(key) && State().keysDown.test(static_cast<std::size_t>(key));
}

Vector2 Input::PointerPosition() { return State().pointerPosition; }

void Input::QueuePointerDown() { State().pointerQueued = true; }

void Input::QueueKeyDown(Key key) {
    if (IsKey(key)) State().keysQueued.set(static_cast<std::size_t>(key));
}

void Input::SetPointerPosition(Vector2 position) { State().pointerPosition = position; }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const InputState& state = State();
    // A bad index gives a default Touch instead of reading past the end.
    if (index < 0 || index >= static_cast<int>(state.touches.size())) return Touch{};
    return state.touches[static_cast<std::size_t>(index)];
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    State().queuedTouches.push_back({fingerId, phase, position});
}

void Input::NewFrame() {
    InputState& state = State();
    // Reads and clears in one step, so several presses queued between two frames count as one.
    state.pointerDown = std::exchange(state.pointerQueued, false);
    state.keysDown = state.keysQueued;
    state.keysQueued.reset();

    // Fingers that lifted last frame are gone; the others stand still unless moved.
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Released || t.phase == TouchPhase::Cancelled;
    });
    // Reset before the queue is applied, so that deltas cover this frame's movement alone.
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Holding;
        touch.deltaPosition = {0.0f, 0.0f};
    }
    std::size_t used = 0;
    // Events are taken in order until one must wait for the next frame. That one and everything
    // behind it stay queued, other fingers' events included, which preserves the order.
    for (; used < state.queuedTouches.size(); ++used) {
        const InputState::QueuedTouch& queued = state.queuedTouches[used];
        auto it = std::find_if(state.touches.begin(), state.touches.end(),
                               [&](const Touch& t) { return t.fingerId == queued.fingerId; });
        if (queued.phase == TouchPhase::Pressed) {
            if (it != state.touches.end()) break; // down again after an up: next frame
            state.touches.push_back({queued.fingerId, queued.position, {0.0f, 0.0f}, TouchPhase::Pressed});
            continue;
        }
        if (it == state.touches.end()) continue; // moves or lifts of a finger never seen down
        // A quick tap queued within one frame thus shows as Pressed in the first frame, Released
        // in the second and is gone in the third.
        if (it->phase == TouchPhase::Pressed &&
            (queued.phase == TouchPhase::Released || queued.phase == TouchPhase::Cancelled))
            break; // seen down this frame, up the next
        // Several moves add up: from x = 10 to 14 and then 20 gives 4 + 6 = 10. The delta must be
        // taken before position is overwritten.
        it->deltaPosition = it->deltaPosition + (queued.position - it->position);
        it->position = queued.position;
        if (queued.phase == TouchPhase::Moving) {
            // A finger that lands and moves in the same frame still reports Pressed, so the
            // landing isn't lost.
            if (it->phase != TouchPhase::Pressed) it->phase = TouchPhase::Moving;
        } else {
            it->phase = queued.phase;
        }
    }
    // Drops only the events consumed; used stops at the one that has to wait.
    state.queuedTouches.erase(state.queuedTouches.begin(),
                              state.queuedTouches.begin() + static_cast<std::ptrdiff_t>(used));
}

} // namespace Engine
