#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/ui/InputModuleBase.h"

namespace Vexo::UI {

// An input module whose mouse is a virtual cursor that code moves (tests, the tutorial).
class CursorInputModule : public Engine::InputModuleBase {
public:
    static constexpr int kLeftId = -1;
    static constexpr int kRightId = -2;
    static constexpr int kMiddleId = -3;

    CursorInputModule() = default;
    CursorInputModule(const CursorInputModule&) = default;

    void UpdateCursorPosition(Engine::Vector2 position) { m_cursorPos = position; }
    Engine::Vector2 CursorPosition() const { return m_cursorPos; }

    // Moves the cursor's pointers and sends enter, exit and drag events.
    void Process() override;

    // The three buttons' pointers and what each did this frame, as the last build left them.
    struct ButtonState {
        int pointerId = 0;
        bool pressed = false;
        bool released = false;
    };
    struct MouseState {
        ButtonState left{kLeftId};
        ButtonState right{kRightId};
        ButtonState middle{kMiddleId};
    };
    const MouseState& GetMouseState() const { return m_MouseState; }

protected:
    // The left pointer (made at the cursor on first use) moved to the cursor and raycast; the
    // right and middle pointers copy it.
    // The buttons' states come from the device, which reports no mouse of its own here (the
    // window gives the mouse as a touch): they neither press nor release.
    Engine::PointerData& BuildMouseState();

    Engine::FreshOnCopy<MouseState> m_MouseState;

private:
    Engine::FreshOnCopy<Engine::Vector2> m_cursorPos;
};

// Clicks where its cursor stands when asked.
class FakeInputModule : public CursorInputModule {
public:
    FakeInputModule() = default;
    FakeInputModule(const FakeInputModule&) = default;

    // A left press and release at the cursor, handled as a mouse click.
    void SimulateClick();
};

// The tutorial's module: the same virtual cursor.
class TutorialInputModule : public CursorInputModule {
public:
    TutorialInputModule() = default;
    TutorialInputModule(const TutorialInputModule&) = default;
};

} // namespace Vexo::UI
