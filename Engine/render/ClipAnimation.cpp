/*
 * Keeps one ClipState per clip and turns the enabled ones into a blended pose. Play, CrossFade and
 * Blend set times, weights and fade rates on those states; Advance then does the work, moving
 * time, firing events, stepping fades and feeding the mixer. Queued names wait in queue_ until
 * Advance, or the queuing call itself when nothing is playing, has StartQueued take the front one.
 * The mixer is used in the order Begin, Add for each enabled clip, Apply.
 */
#include "Engine/render/ClipAnimation.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"

#include <cmath>

namespace Engine {

ClipAnimation::ClipAnimation(ClipInfo clip) { AddClip(std::move(clip)); }

// Each state is copied into a new object, playing position and fades included, so the copy goes on
// from the same point on its own. mixer_ is not copied and starts default built.
ClipAnimation::ClipAnimation(const ClipAnimation& other) : Behaviour(other) {
    for (const auto& state : other.states_)
        states_.push_back(std::unique_ptr<ClipState>(new ClipState(*state)));
    queue_ = other.queue_;
}

const ClipInfo& ClipAnimation::Clip() const {
    static const ClipInfo none;
    return states_.empty() ? none : states_.front()->clip_;
}

// The front state is overwritten in place, so ClipState pointers handed out by State stay valid
// but now show the new clip, at time 0, speed 1 and disabled.
void ClipAnimation::SetClip(ClipInfo clip) {
    Stop();
    if (states_.empty()) {
        states_.push_back(std::unique_ptr<ClipState>(new ClipState(std::move(clip))));
        return;
    }
    *states_.front() = ClipState(std::move(clip));
}

void ClipAnimation::AddClip(ClipInfo clip) {
    // Replacing a clip also resets its state: if it was playing it stops, and its speed returns to
    // 1.
    if (ClipState* existing = Find(clip.name)) {
        *existing = ClipState(std::move(clip));
        return;
    }
    states_.push_back(std::unique_ptr<ClipState>(new ClipState(std::move(clip))));
}

ClipState* ClipAnimation::Find(std::string_view name) const {
    for (const auto& state : states_) {
        if (state->clip_.name == name) return state.get();
    }
    return nullptr;
}

ClipState* ClipAnimation::State(std::string_view name) { return Find(name); }

bool ClipAnimation::Play() { return !states_.empty() && Play(states_.front()->clip_.name); }

bool ClipAnimation::Play(std::string_view name) {
    ClipState* target = Find(name);
    if (target == nullptr || !Playable(*target)) return false;
    // The queue is left alone, so names queued earlier still follow this clip.
    for (const auto& state : states_) {
        if (state.get() == target) continue;
        state->enabled_ = false;
        state->weight_ = 0.0f;
        state->fadeRate_ = 0.0f;
    }
    target->time_ = 0.0f;
    target->enabled_ = true;
    target->weight_ = 1.0f;
    target->fadeRate_ = 0.0f;
    target->stopAtFadeEnd_ = false;
    return true;
}

bool ClipAnimation::CrossFade(std::string_view name, float fade) {
    ClipState* target = Find(name);
    if (target == nullptr || !Playable(*target)) return false;
    // Written as a negated test so a NaN fade also falls back to Play, along with zero and
    // negative ones; the divisions below need a positive fade.
    if (!(fade > 0.0f)) return Play(name);
    for (const auto& state : states_) {
        if (state.get() == target || !state->enabled_) continue;
        state->fadeTarget_ = 0.0f;
        // The rate spreads the weight that is left over the whole fade: a clip at 0.6 with a fade
        // of 0.3 drops 2 per second and reaches 0 in 0.3 seconds.
        state->fadeRate_ = state->weight_ / fade;
        state->stopAtFadeEnd_ = true;
    }
    // A target already playing keeps its time and weight, so only the missing part is faded: from
    // 0.25 over 0.5 seconds the rate is 1.5 per second.
    if (!target->enabled_) {
        target->time_ = 0.0f;
        target->weight_ = 0.0f;
        target->enabled_ = true;
    }
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = (1.0f - target->weight_) / fade;
    target->stopAtFadeEnd_ = false;
    return true;
}

bool ClipAnimation::Blend(std::string_view name, float target, float fade) {
    ClipState* state = Find(name);
    if (state == nullptr || !Playable(*state)) return false;
    if (!state->enabled_) {
        state->enabled_ = true;
        state->time_ = 0.0f;
    }
    // Cancels a pending fade-out stop, or the clip would be disabled on reaching its new target
    // weight.
    state->stopAtFadeEnd_ = false;
    if (!(fade > 0.0f)) {
        state->weight_ = target;
        state->fadeRate_ = 0.0f;
        return true;
    }
    state->fadeTarget_ = target;
    state->fadeRate_ = std::fabs(target - state->weight_) / fade;
    return true;
}

ClipState* ClipAnimation::PlayQueued(std::string_view name) {
    ClipState* state = Find(name);
    if (state == nullptr) return nullptr;
    queue_.push_back({std::string(name), 0.0f, false});
    if (!IsPlaying()) StartQueued();
    return state;
}

ClipState* ClipAnimation::CrossFadeQueued(std::string_view name, float fade) {
    ClipState* state = Find(name);
    if (state == nullptr) return nullptr;
    queue_.push_back({std::string(name), fade, true});
    if (!IsPlaying()) StartQueued();
    return state;
}

void ClipAnimation::StartQueued() {
    if (queue_.empty()) return;
    // Copied, since the erase would leave a reference to the front dangling.
    const Pending next = queue_.front();
    queue_.erase(queue_.begin());
    if (next.crossFade && IsPlaying()) {
        CrossFade(next.name, next.fade);
    } else {
        Play(next.name);
    }
}

void ClipAnimation::Stop() {
    for (const auto& state : states_) {
        state->enabled_ = false;
        state->fadeRate_ = 0.0f;
    }
    queue_.clear();
}

void ClipAnimation::Stop(std::string_view name) {
    if (ClipState* state = Find(name)) {
        state->enabled_ = false;
        state->fadeRate_ = 0.0f;
    }
}

void ClipAnimation::Rewind() {
    for (const auto& state : states_)
        state->time_ = 0.0f;
}

bool ClipAnimation::IsPlaying() const {
    for (const auto& state : states_) {
        if (state->enabled_) return true;
    }
    return false;
}

bool ClipAnimation::IsPlaying(std::string_view name) const {
    const ClipState* state = Find(name);
    return state != nullptr && state->enabled_;
}

float ClipAnimation::CurrentTime() const { return states_.empty() ? 0.0f : states_.front()->time_; }

void ClipAnimation::Sample() {
    mixer_.Begin();
    for (const auto& state : states_) {
        if (state->enabled_) mixer_.Add(state->clip_, state->time_, state->weight_);
    }
    mixer_.Apply(Owner());
}

void ClipAnimation::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // Taken now because an event handler may destroy this object, after which no member can be
    // read.
    const uint64_t id = Id();
    // The clip playing longest decides when a queued cross-fade begins.
    float remaining = -1.0f;
    mixer_.Begin();
    // Goes by index because an event handler may add a clip and make the vector reallocate; the
    // state itself is on the heap and does not move.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ClipState& state = *states_[i];
        if (!state.enabled_) continue;
        const float before = state.time_;
        state.time_ += seconds * state.speed_;
        const ClipInfo& clip = state.clip_;
        if (!PoseMixer::FireEvents(Owner(), clip, before, state.time_, before == 0.0f) ||
            !ObjectTable::IsAlive(id))
            return;
        bool ended = false;
        if (clip.loop && clip.length > 0.0f) {
            if (state.time_ >= clip.length) state.time_ = Math::Repeat(state.time_, clip.length);
        } else if (state.time_ >= clip.length) {
            state.time_ = clip.length;
            ended = true;
        } else {
            // Counted in playing seconds, not clip time: 0.4 of the clip left at speed 2 is 0.2
            // seconds.
            remaining = std::max(remaining,
                                 (clip.length - state.time_) / (state.speed_ > 0.0f ? state.speed_ : 1.0f));
        }
        if (state.fadeRate_ > 0.0f) {
            const float step = state.fadeRate_ * seconds;
            if (std::fabs(state.fadeTarget_ - state.weight_) <= step) {
                state.weight_ = state.fadeTarget_;
                state.fadeRate_ = 0.0f;
                if (state.stopAtFadeEnd_) ended = true;
            } else {
                state.weight_ += state.weight_ < state.fadeTarget_ ? step : -step;
            }
        }
        // A clip that ends this frame still leaves its last pose.
        mixer_.Add(clip, state.time_, state.weight_);
        if (ended) state.enabled_ = false;
    }
    mixer_.Apply(Owner());
    if (!queue_.empty()) {
        const Pending& next = queue_.front();
        // remaining stays -1 when no clip is still running towards an end, so a cross-fade queued
        // behind a looping clip alone waits until that clip is disabled.
        if (!IsPlaying() || (next.crossFade && remaining >= 0.0f && remaining <= next.fade)) StartQueued();
    }
}

void ClipAnimation::Update() { Advance(Time::DeltaTime()); }

} // namespace Engine
