/*
 * Runs a state machine that picks a clip and poses the owner with it. Each Update passes the
 * frame's time to Advance, which tries one transition, moves the clip time, fires the events
 * passed and applies the pose through the mixer. Parameters set from outside steer the transitions
 * and can also give the clip time directly. Hooks and events run foreign code that may destroy
 * this animator, so its id is checked against the object table before members are used again.
 */
#include "Engine/render/StateAnimator.h"

#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"

#include <cmath>

namespace Engine {

void StateAnimator::AddParameter(std::string_view name, ParameterKind kind, float initial) {
    const int id = ParameterId(name);
    // Adding a known name resets its kind and value in place, so an id has a single entry.
    if (Parameter* existing = FindParameter(id)) {
        existing->kind = kind;
        existing->value = initial;
        return;
    }
    parameters_.push_back({id, kind, initial});
}

int StateAnimator::AddState(AnimatorState state) {
    states_.push_back(std::move(state));
    const int index = static_cast<int>(states_.size() - 1);
    if (current_ < 0) current_ = index;
    return index;
}

void StateAnimator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }

StateAnimator::Parameter* StateAnimator::FindParameter(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

const StateAnimator::Parameter* StateAnimator::FindParameter(int id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

// The kind must match as well as the id: SetBool on a trigger changes nothing.
StateAnimator::Parameter* StateAnimator::Writable(int id, ParameterKind kind) {
    Parameter* p = FindParameter(id);
    if (p == nullptr || p->kind != kind) {
        Log::Warning("the animator has no parameter " + std::to_string(id) + " of that kind", this);
        return nullptr;
    }
    return p;
}

void StateAnimator::SetFloatParameter(int id, float value) {
    if (Parameter* p = Writable(id, ParameterKind::Float)) p->value = value;
}
float StateAnimator::FloatParameter(int id) const {
    const Parameter* p = FindParameter(id);
    return p ? p->value : 0.0f;
}
void StateAnimator::SetInteger(int id, int value) {
    // Values are held as float, so integers beyond 16777216 in size may be rounded.
    if (Parameter* p = Writable(id, ParameterKind::Int)) p->value = static_cast<float>(value);
}
// Reading does not check the kind: a float parameter of 2.7 reads as 2 here.
int StateAnimator::GetInteger(int id) const { return static_cast<int>(FloatParameter(id)); }
void StateAnimator::SetBool(int id, bool value) {
    if (Parameter* p = Writable(id, ParameterKind::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool StateAnimator::GetBool(int id) const { return FloatParameter(id) != 0.0f; }
void StateAnimator::SetTrigger(int id) {
    if (Parameter* p = Writable(id, ParameterKind::Trigger)) p->value = 1.0f;
}
void StateAnimator::ResetTrigger(int id) {
    if (Parameter* p = Writable(id, ParameterKind::Trigger)) p->value = 0.0f;
}

const std::string& StateAnimator::CurrentStateName() const {
    static const std::string none;
    // Static, so the returned reference stays valid when there is no state.
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

float StateAnimator::StateNormalizedTime() const {
    if (current_ < 0) return 0.0f;
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    // A time parameter is the normalised time itself. Otherwise 1.5 s into a 2 s clip gives 0.75,
    // and a clip without length gives 0 instead of dividing by zero.
    if (state.timeParameter != 0) return FloatParameter(state.timeParameter);
    return state.clip.length > 0.0f ? time_ / state.clip.length : 0.0f;
}

bool StateAnimator::Holds(const Condition& c) const {
    const Parameter* p = FindParameter(c.parameter);
    // A condition on an unknown parameter fails, even for IsFalse or NotEqual.
    if (p == nullptr) return false;
    switch (c.test) {
    case Condition::Test::Greater:
        return p->value > c.threshold;
    case Condition::Test::Less:
        return p->value < c.threshold;
    case Condition::Test::Equals:
        return p->value == c.threshold;
    case Condition::Test::NotEqual:
        return p->value != c.threshold;
    case Condition::Test::IsTrue:
        return p->value != 0.0f;
    case Condition::Test::IsFalse:
        return p->value == 0.0f;
    }
    return false;
}

void StateAnimator::Enter(int state, float normalizedTime) {
    // Taken first, because the object may be gone once the exit hook returns.
    const uint64_t id = Id();
    if (current_ >= 0) {
        const AnimatorState& leaving = states_[static_cast<std::size_t>(current_)];
        if (leaving.onExit) leaving.onExit(*this, current_);
        if (!ObjectTable::IsAlive(id)) return;
    }
    // The exit hook still sees the old state as current; the enter hook sees the new state and its
    // start time.
    current_ = state;
    const AnimatorState& entering = states_[static_cast<std::size_t>(state)];
    time_ = normalizedTime * entering.clip.length;
    if (entering.onEnter) entering.onEnter(*this, state);
}

bool StateAnimator::TryTransitions() {
    // Transitions are tried in the order they were added, and the first that passes wins.
    for (const Transition& t : transitions_) {
        if (t.from != -1 && t.from != current_) continue;
        // A from-any transition skips the current state, or it would restart it on each frame its
        // conditions hold. One that names the state as both `from` and `to` does restart it.
        if (t.to < 0 || t.to >= static_cast<int>(states_.size()) || (t.from == -1 && t.to == current_))
            continue;
        if (t.hasExitTime && StateNormalizedTime() < t.exitTime) continue;
        bool all = true;
        for (const Condition& c : t.conditions) {
            if (!Holds(c)) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        // Triggers are cleared only once all conditions hold, so a failed attempt leaves them set.
        // Clearing comes before Enter, so a trigger set by a hook lasts for a later test.
        for (const Condition& c : t.conditions) {
            Parameter* p = FindParameter(c.parameter);
            if (p != nullptr && p->kind == ParameterKind::Trigger) p->value = 0.0f;
        }
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

// Takes the first state of that name. Playing the current state restarts it, exit hook included.
bool StateAnimator::Play(std::string_view stateName, float normalizedTime) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) {
            Enter(static_cast<int>(i), normalizedTime);
            return true;
        }
    }
    return false;
}

void StateAnimator::Advance(float seconds) {
    if (current_ < 0 || !std::isfinite(seconds)) return;
    const uint64_t id = Id();
    // One transition per frame, as a state entered now plays before it is left.
    TryTransitions();
    if (!ObjectTable::IsAlive(id) || current_ < 0) return;
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    const ClipInfo& clip = state.clip;
    float sampleTime = time_;
    // A state posed by a parameter leaves the clock alone and fires no clip events.
    if (state.timeParameter != 0) {
        sampleTime = FloatParameter(state.timeParameter) * clip.length;
    } else if (seconds > 0.0f) {
        const float before = time_;
        time_ += seconds * speed_ * state.speed;
        // Events get the span before wrapping: 1.9 to 2.1 on a looping 2 s clip, with the time set
        // to 0.1 afterwards. If the mixer answers false or the animator has died, no pose is
        // applied.
        if (!PoseMixer::FireEvents(Owner(), clip, before, time_, before == 0.0f) || !ObjectTable::IsAlive(id))
            return;
        if (clip.loop && clip.length > 0.0f) {
            // A looping clip of length 0 takes the other branch, which holds the time at 0.
            if (time_ >= clip.length) time_ = Math::Repeat(time_, clip.length);
        } else if (time_ > clip.length) {
            time_ = clip.length;
        }
        sampleTime = time_;
    }
    // Reached even when `seconds` is 0, so a paused animator still applies its pose.
    mixer_.Begin();
    mixer_.Add(clip, sampleTime, 1.0f);
    mixer_.Apply(Owner());
}

void StateAnimator::Update() { Advance(Time::DeltaTime()); }

} // namespace Engine
