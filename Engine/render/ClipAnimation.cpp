#include "Engine/render/ClipAnimation.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"

namespace Engine {

void ClipAnimation::SetClip(ClipInfo clip) {
    clip_ = std::move(clip);
    time_ = 0.0f;
    playing_ = false;
}

void ClipAnimation::Play() {
    time_ = 0.0f;
    playing_ = clip_.length > 0.0f || clip_.loop;
}

void ClipAnimation::Stop() { playing_ = false; }

void ClipAnimation::Rewind() { time_ = 0.0f; }

void ClipAnimation::Advance(float seconds) {
    if (!playing_ || !(seconds > 0.0f)) return;
    time_ += seconds;
    if (time_ < clip_.length) return;
    if (clip_.loop && clip_.length > 0.0f) {
        time_ = Math::Repeat(time_, clip_.length);
    } else {
        time_ = clip_.length;
        playing_ = false;
    }
}

void ClipAnimation::Update() { Advance(Time::DeltaTime()); }

} // namespace Engine
