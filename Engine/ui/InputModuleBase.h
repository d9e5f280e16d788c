#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/input/Input.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/ui/PointerData.h"

#include <vector>

namespace Engine {

class EventRouter;

// Turns pointers into interface events for the event router on its object: per pointer it
// keeps a `PointerData`, raycasts it, and sends enter/exit, down/up/click, drag and drop.
class InputModuleBase : public Behaviour {
public:
    // Two presses of the same handler closer than this (unscaled seconds) count up the clicks.
    static constexpr float kDoubleTapWindow = 0.3f;

    InputModuleBase() = default;
    InputModuleBase(const InputModuleBase&) = default;

    // One frame of input (the router calls it while this module is its current one).
    virtual void Process() = 0;
    virtual void DeactivateModule();

    // The pointer's data; with `create` a missing one is made (and `created` says so).
    PointerData* GetPointerData(int id, bool create, bool* created = nullptr);
    void RemovePointerData(int id);
    bool IsPointerOverObject(int pointerId) const;
    std::size_t PointerCount() const { return pointers_.size(); }

protected:
    EventRouter* Router() const;
    // The pointer data of a touch, raycast; `pressed` and `released` say what this frame did.
    PointerData* TouchPointerData(const Touch& touch, bool& pressed, bool& released);
    void ProcessPress(PointerData& data, bool pressed, bool released);
    void ProcessMove(PointerData& data);
    void ProcessDrag(PointerData& data);
    // Exit events up from the old entered object to the common ancestor, enter events down.
    void HandleEnterExit(PointerData& data, SceneObject* newEnter);

    FreshOnCopy<std::vector<HitRecord>> raycastResults_;

private:
    // What a lifted finger pressed last and when, so the next press of the same finger id
    // can count a double tap.
    struct PressMemory {
        int pointerId;
        Ref<SceneObject> press;
        float time;
        int clicks;
    };
    FreshOnCopy<std::vector<PointerData>> pointers_;
    FreshOnCopy<std::vector<PressMemory>> memory_;
};

// The standard module: every touch (the window gives the mouse as finger 0) is a pointer whose
// id is its finger id. A subclass may read touches from somewhere else.
class TouchInputModule : public InputModuleBase {
public:
    TouchInputModule() = default;
    TouchInputModule(const TouchInputModule&) = default;

    void Process() override;

protected:
    virtual int TouchCount() const { return Input::TouchCount(); }
    virtual Touch GetTouch(int index) const { return Input::GetTouch(index); }
    // Told of each touch that went down this frame, before its press is handled.
    virtual void OnTouchPressed(PointerData& data) { (void)data; }
};

} // namespace Engine
