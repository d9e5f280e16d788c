#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/render/ClipInfo.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/ui/effects/RecordedTransform.h"

#include <vector>

// Records the live movement of its object tree, 30 keys a second of game time, into a clip.
class AnimationRecorder : public Engine::Behaviour {
public:
    AnimationRecorder() = default;
    AnimationRecorder(const AnimationRecorder&) = default;

    void StartRecord();
    // The clip recorded since StartRecord (empty when nothing was recording).
    Engine::ClipInfo StopRecord();

    const std::vector<RecordedTransform>& Recorded() const { return rt; }

private:
    Engine::Routine Record();
    void AddTree(Engine::Transform& transform, const std::string& path);

    Engine::FreshOnCopy<Engine::ClipInfo> clip;
    Engine::FreshOnCopy<std::vector<RecordedTransform>> rt;
    Engine::FreshOnCopy<Engine::RoutineHandle> recording;
};
