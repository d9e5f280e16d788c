#include "Engine/input/Input.h"

#include <bitset>
#include <utility>

namespace Engine {

namespace {
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct InputState {
    bool pointerQueued = false;
    bool pointerDown = false;
    std::bitset<kKeyCount> keysQueued;
    std::bitset<kKeyCount> keysDown;
    Vector2 pointerPosition{};
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsKey(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
} // namespace

bool Input::PointerWentDown() { return State().pointerDown; }

bool Input::KeyWentDown(Key key) { return IsKey(key) && State().keysDown.test(static_cast<std::size_t>(key)); }

Vector2 Input::PointerPosition() { return State().pointerPosition; }

void Input::QueuePointerDown() { State().pointerQueued = true; }

void Input::QueueKeyDown(Key key) {
    if (IsKey(key)) State().keysQueued.set(static_cast<std::size_t>(key));
}

void Input::SetPointerPosition(Vector2 position) { State().pointerPosition = position; }

void Input::NewFrame() {
    InputState& state = State();
    state.pointerDown = std::exchange(state.pointerQueued, false);
    state.keysDown = state.keysQueued;
    state.keysQueued.reset();
}

void Input::ResetForTests() { State() = InputState{}; }

} // namespace Engine
