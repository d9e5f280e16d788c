/*
 * Samples the local position and rotation of an object tree into curves and hands them out as a
 * clip. StartRecord lists the tree in rt and starts the Record routine, which appends keys to the
 * entries; StopRecord ends the routine, moves the curves into the clip and empties rt. Only x and
 * y of the position and z and w of the rotation are kept, which suits flat movement with turns
 * about z.
 */
#include "ExternalShared/ui/effects/AnimationRecorder.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"

#include <algorithm>
#include <utility>

// Walks depth first, a parent before its children. Paths are relative to the recorder, whose own
// path is empty: its child a is stored as "a" without a leading slash, and a child b of that as
// "a/b".
void AnimationRecorder::AddTree(Engine::Transform& transform, const std::string& path) {
    RecordedTransform entry;
    entry.transform = &transform;
    entry.root = &GetTransform();
    entry.name = path;
    rt.push_back(std::move(entry));
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Engine::Transform* child = transform.GetChild(i);
        if (child == nullptr) continue;
        const std::string& childName = child->Name();
        AddTree(*child, path.empty() ? childName : path + "/" + childName);
    }
}

void AnimationRecorder::StartRecord() {
    // A recording still running must end first, or two routines would append keys to the same
    // curves.
    StopRoutine(recording);
    clip = Engine::ClipInfo{};
    clip.name = "recordedanim";
    rt.clear();
    AddTree(GetTransform(), "");
    recording = StartRoutine(Record());
}

Engine::Routine AnimationRecorder::Record() {
    float time = 0.0f;
    float previous = Engine::Time::TimeSinceStart();
    constexpr float kStep = 1.0f / 30.0f;
    while (true) {
        const float now = Engine::Time::TimeSinceStart();
        // Keys are timed from the start of the recording, not from the start of the game.
        time += now - previous;
        previous = now;
        for (RecordedTransform& entry : rt) {
            const Engine::Transform* transform = entry.transform.Get();
            // An entry whose transform is gone gets no more keys, but those already taken still
            // reach the clip.
            if (transform == nullptr) continue;
            entry.posXCurve.AddKey(time, transform->LocalPosition().x);
            entry.posYCurve.AddKey(time, transform->LocalPosition().y);
            entry.rotZCurve.AddKey(time, transform->LocalRotation().z);
            entry.rotWCurve.AddKey(time, transform->LocalRotation().w);
        }
        // A little early counts: frames of exactly 1/30 s must not skip a key to rounding.
        const float wakeAt = Engine::Time::TimeSinceStart() + kStep - 1e-4f;
        co_await Engine::UntilTrue{[wakeAt] { return Engine::Time::TimeSinceStart() >= wakeAt; }};
    }
}

Engine::ClipInfo AnimationRecorder::StopRecord() {
    StopRoutine(recording);
    recording = {};
    for (RecordedTransform& entry : rt) {
        clip.SetCurve(entry.name, "localPosition.x", std::move(entry.posXCurve));
        clip.SetCurve(entry.name, "localPosition.y", std::move(entry.posYCurve));
        clip.SetCurve(entry.name, "localRotation.z", std::move(entry.rotZCurve));
        clip.SetCurve(entry.name, "localRotation.w", std::move(entry.rotWCurve));
    }
    // The clip lasts as long as its longest curve, since a lost transform leaves shorter ones.
    float end = 0.0f;
    for (const Engine::ClipCurve& curve : clip.curves) end = std::max(end, curve.curve.Length());
    clip.length = end;
    rt.clear();
    return std::exchange(clip.Value(), Engine::ClipInfo{});
}
