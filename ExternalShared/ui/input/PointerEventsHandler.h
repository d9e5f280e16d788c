#pragma once

#include "Engine/ui/Control.h"
#include "Engine/ui/EventTargets.h"
#include "ExternalShared/runtime/routines/Event.h"

namespace Vexo::UI {

// The three parameterless pointer events, each a type of its own so templates bind the right one.
class PointerDownEvent : public Vexo::Event<> {};
class PointerUpEvent : public Vexo::Event<> {};
class PointerClickEvent : public Vexo::Event<> {};

// A selectable that tells listeners of pointer down, up and click while it is interactable.
class PointerEventsHandler : public Engine::Control, public Engine::IPointerClickTarget {
public:
    PointerEventsHandler() = default;
    PointerEventsHandler(const PointerEventsHandler&) = default;

    PointerDownEvent onPointerDown;
    PointerUpEvent onPointerUp;
    PointerClickEvent onPointerClick;

    void OnPointerDown(Engine::PointerData& data) override;
    void OnPointerUp(Engine::PointerData& data) override;
    void OnPointerClick(Engine::PointerData& data) override;
};

// Takes clicks and enters and does nothing with them, so a press on it stops there.
class PointerClickBlocker : public Engine::Behaviour,
                            public Engine::IPointerClickTarget,
                            public Engine::IPointerEnterTarget {
public:
    PointerClickBlocker() = default;
    PointerClickBlocker(const PointerClickBlocker&) = default;

    void OnPointerClick(Engine::PointerData&) override {}
    void OnPointerEnter(Engine::PointerData&) override {}
};

} // namespace Vexo::UI
