#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/render/ClipInfo.h"
#include "Engine/render/NameHash.h"
#include "Engine/render/PoseMixer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class StateAnimator;

enum class ParameterKind { Float, Int, Bool, Trigger };

// When a transition may be taken: a parameter compared with a threshold.
struct Condition {
    enum class Test { Greater, Less, Equals, NotEqual, IsTrue, IsFalse };
    int parameter = 0; // NameHash of the parameter's name
    Test test = Test::IsTrue;
    float threshold = 0.0f;
};

// From a state (or from any state when `from` is -1) to another, when every condition holds
// and, with an exit time, once the state's normalised time has reached it. Triggers that a
// transition tests are used up when it is taken.
struct Transition {
    int from = -1;
    int to = 0;
    std::vector<Condition> conditions = {};
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

// One state: a clip played at a speed, or posed by a float parameter that gives its
// normalised time (`timeParameter`, 0 for none), with hooks as it is entered and left.
struct AnimatorState {
    std::string name = {};
    ClipInfo clip = {};
    float speed = 1.0f;
    int timeParameter = 0;
    std::function<void(StateAnimator&, int state)> onEnter = {};
    std::function<void(StateAnimator&, int state)> onExit = {};
};

// A small state machine over clips: parameters by hashed name (float, int, bool, trigger),
// states, transitions and clip events that call methods by name on the object's components.
// Runs on scaled time times its own speed while enabled; the first state added is the start.
class StateAnimator : public Behaviour {
public:
    StateAnimator() = default;
    StateAnimator(const StateAnimator&) = default;

    static int ParameterId(std::string_view name) { return NameHash(name); }

    void AddParameter(std::string_view name, ParameterKind kind, float initial = 0.0f);
    int AddState(AnimatorState state);
    void AddTransition(Transition transition);

    // Setting an unknown parameter or one of another kind is logged and ignored; reading
    // one answers 0 / false.
    void SetFloatParameter(int id, float value);
    float FloatParameter(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool HasParameter(int id) const { return FindParameter(id) != nullptr; }
    void SetFloatParameter(std::string_view name, float value) {
        SetFloatParameter(ParameterId(name), value);
    }
    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // -1 before the first state was added.
    int CurrentState() const { return current_; }
    const std::string& CurrentStateName() const;
    float StateNormalizedTime() const;
    // Jumps to a state by name at a normalised time (exit and enter hooks run).
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Advances by `seconds` (already scaled): transitions, time, events, pose.
    void Advance(float seconds);

protected:
    void Update() override;

private:
    struct Parameter {
        int id;
        ParameterKind kind;
        float value;
    };
    Parameter* FindParameter(int id);
    const Parameter* FindParameter(int id) const;
    Parameter* Writable(int id, ParameterKind kind);
    bool Holds(const Condition& condition) const;
    bool TryTransitions();
    void Enter(int state, float normalizedTime);

    std::vector<Parameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<Transition> transitions_;
    int current_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    PoseMixer mixer_;
};

} // namespace Engine
