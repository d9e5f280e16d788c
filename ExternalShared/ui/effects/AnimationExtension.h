#pragma once

#include "Engine/render/ClipAnimation.h"
#include "Engine/routines/Routine.h"

#include <string_view>

// Waiting on and sampling a clip player.
namespace AnimationExtension {

// One frame, then frame by frame while the player plays anything.
Engine::Routine Wait(Engine::Ref<Engine::ClipAnimation> animation);
// Queues the named clip, then waits as Wait does.
Engine::Routine WhilePlaying(Engine::Ref<Engine::ClipAnimation> animation, std::string animationName);
// Poses the object at the end of the named clip; false when the player has no such clip.
bool SampleEnd(Engine::ClipAnimation& animation, std::string_view animationName);
// Poses the object at a point of the named clip (0 its start, 1 its end), leaving it stopped.
bool SampleAt(Engine::ClipAnimation& animation, std::string_view animationName, float normalizedTime);

} // namespace AnimationExtension
