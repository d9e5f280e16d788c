#include "Engine/objects/Component.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/routines/Routine.h"

#include <algorithm>

namespace Engine {

Component::Component() = default;

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Host& Component::GetHost() const { return owner_->GetHost(); }

const std::string& Component::Name() const { return owner_ != nullptr ? owner_->Name() : name_; }

RoutineHandle Component::StartRoutine(Routine body) {
    // A routine on an object that is not running could never be stopped by deactivation.
    // Nor on one being destroyed: its routines were stopped already and nothing would stop a
    // new one before the component is freed.
    if (owner_ == nullptr || !IsAlive() || destroying_ || owner_->IsDestroying() || !owner_->ActiveInTree() ||
        owner_->IsTemplate()) {
        Log::Error("a routine cannot start on a component whose object is inactive or gone", this);
        return RoutineHandle();
    }
    return GetHost().Routines().Start(std::move(body), Id());
}

// A component that never had an object never started a routine or asked for a call.
void Component::StopRoutine(RoutineHandle handle) {
    if (owner_ != nullptr) GetHost().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_ != nullptr) GetHost().Routines().StopOwnedBy(Id());
}

namespace {

// A template's components never run, so a call on one would wait for ever.
bool CanBeCalled(const Component& component, const SceneObject* owner) {
    if (owner != nullptr && !owner->IsTemplate() && component.IsAlive()) return true;
    Log::Error("a named call needs a live component of a scene object", &component);
    return false;
}

} // namespace

void Component::CallLater(std::string_view method, float delay) {
    if (CanBeCalled(*this, owner_)) GetHost().Calls().Add(*this, method, delay, -1.0f);
}

void Component::CallRepeating(std::string_view method, float delay, float interval) {
    if (CanBeCalled(*this, owner_)) GetHost().Calls().Add(*this, method, delay, std::max(interval, 0.0f));
}

void Component::CancelCalls(std::string_view method) {
    if (owner_ != nullptr) GetHost().Calls().Cancel(*this, method);
}

bool Component::IsCallPending(std::string_view method) const {
    return owner_ != nullptr && GetHost().Calls().IsPending(*this, method);
}

void Component::RemapReferences(const CloneMap&) {}

} // namespace Engine
