#pragma once

#include "Engine/objects/Behaviour.h"

#include <string>

namespace Engine {

// A named clip of a fixed length in seconds; what it animates is up to the renderer.
struct ClipInfo {
    std::string name;
    float length = 0.0f;
    bool loop = false;
};

// Plays one default clip on scaled time. The clip's effect on the object is not modelled;
// callers read whether it plays and how far it is.
class ClipAnimation : public Behaviour {
public:
    ClipAnimation() = default;
    explicit ClipAnimation(ClipInfo clip) : clip_(std::move(clip)) {}

    const ClipInfo& Clip() const { return clip_; }
    void SetClip(ClipInfo clip);

    // Starts the default clip from its beginning.
    void Play();
    // Stops and keeps the current time.
    void Stop();
    // Back to the start of the clip; playing goes on if it was playing.
    void Rewind();

    bool IsPlaying() const { return playing_; }
    float CurrentTime() const { return time_; }
    // Advances the clip by `seconds` (the frame loop calls it with the scaled frame time).
    void Advance(float seconds);

protected:
    void Update() override;

private:
    ClipInfo clip_;
    float time_ = 0.0f;
    bool playing_ = false;
};

} // namespace Engine
