#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/render/ClipInfo.h"
#include "Engine/render/PoseMixer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The playback of one clip on a clip player: time, speed, weight and whether it plays.
class ClipState {
public:
    const std::string& Name() const { return clip_.name; }
    const ClipInfo& Clip() const { return clip_; }
    float Length() const { return clip_.length; }

    float Time() const { return time_; }
    void SetTime(float time) { time_ = time; }
    // Time / length (0 for a clip of no length).
    float NormalizedTime() const { return clip_.length > 0.0f ? time_ / clip_.length : 0.0f; }
    void SetNormalizedTime(float t) { time_ = t * clip_.length; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

private:
    friend class ClipAnimation;
    explicit ClipState(ClipInfo clip) : clip_(std::move(clip)) {}

    ClipInfo clip_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    bool enabled_ = false;
    int layer_ = 0;
    // A running fade moves the weight towards `fadeTarget` by `fadeRate` per second.
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;
    bool stopAtFadeEnd_ = false;
};

// Plays named clips on scaled time: play, cross-fade, blend, queue, stop and sample. Each
// frame the enabled clips advance by their speed, clips that are not looping stop at their
// end, events passed are called on the object's components by name, and the weighted mean
// of the clips' curves is written to the object tree. The first clip added is the default.
class ClipAnimation : public Behaviour {
public:
    ClipAnimation() = default;
    explicit ClipAnimation(ClipInfo clip);
    ClipAnimation(const ClipAnimation& other);

    // The default clip.
    const ClipInfo& Clip() const;
    // Replaces the default clip and stops.
    void SetClip(ClipInfo clip);
    // Adds (or replaces) a clip under its name.
    void AddClip(ClipInfo clip);
    ClipState* State(std::string_view name);
    std::size_t ClipCount() const { return states_.size(); }
    ClipState* StateAt(std::size_t index) { return index < states_.size() ? states_[index].get() : nullptr; }

    // Starts the default clip (or the named one) from its beginning and stops the others;
    // false for an unknown name or a clip of no length that does not loop.
    bool Play();
    bool Play(std::string_view name);
    // Fades the named clip in over `fade` seconds (from its start when it was not playing)
    // and the others out; they stop when faded out.
    bool CrossFade(std::string_view name, float fade = 0.3f);
    // Fades one clip's weight to `target` over `fade` seconds without touching the others.
    bool Blend(std::string_view name, float target = 1.0f, float fade = 0.3f);
    // Plays the named clip once everything playing has ended (at once when nothing plays);
    // the cross-fading form starts it `fade` seconds before the end of the clip playing.
    ClipState* PlayQueued(std::string_view name);
    ClipState* CrossFadeQueued(std::string_view name, float fade = 0.3f);
    // Stops everything (keeping their times) and drops the queue; or one clip.
    void Stop();
    void Stop(std::string_view name);
    // Back to the start of every clip; playing goes on where it was playing.
    void Rewind();

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Time of the default clip.
    float CurrentTime() const;

    // Writes the pose of the enabled clips at their current times, without advancing.
    void Sample();
    // Advances by `seconds` (the frame loop calls it with the scaled frame time).
    void Advance(float seconds);

protected:
    void Update() override;

private:
    struct Pending {
        std::string name;
        float fade;
        bool crossFade;
    };
    ClipState* Find(std::string_view name) const;
    bool Playable(const ClipState& state) const { return state.clip_.length > 0.0f || state.clip_.loop; }
    void StartQueued();

    std::vector<std::unique_ptr<ClipState>> states_;
    std::vector<Pending> queue_;
    PoseMixer mixer_;
};

} // namespace Engine
