/*
 * Keeps a clip player going by scheduling its own next call. Start collects the clip names and
 * calls PlayRandom, which fades to a random clip and asks to be called again by name through
 * CallMethod.
 */
#include "ExternalShared/ui/effects/RandomAnimationCollectionPlayer.h"

#include "Engine/core/Random.h"
#include "Engine/objects/SceneObject.h"

#include <algorithm>

namespace {
constexpr float kFade = 0.3f;
}

void RandomAnimationCollectionPlayer::Start() {
    animation = GetComponent<Engine::ClipAnimation>();
    animNames.clear();
    if (Engine::ClipAnimation* player = animation.Get()) {
        for (std::size_t i = 0; i < player->ClipCount(); ++i) animNames.push_back(player->StateAt(i)->Name());
    }
    PlayRandom();
}

bool RandomAnimationCollectionPlayer::CallMethod(std::string_view method, const Engine::MethodArgument&) {
    if (method != "PlayRandom") return false;
    PlayRandom();
    return true;
}

void RandomAnimationCollectionPlayer::PlayRandom() {
    Engine::ClipAnimation* player = animation.Get();
    if (player == nullptr || animNames.empty()) return;
    // Passing the count as the upper bound relies on the integer Range leaving it out. The same
    // clip can be drawn twice in a row.
    const std::string& name = animNames[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(animNames.size())))];
    player->CrossFade(name, kFade);
    const Engine::ClipState* state = player->State(name);
    // A clip shorter than the fade is asked again on the next frame, not at once.
    const float next = std::max(state != nullptr ? state->Length() - kFade : 0.0f, 0.0f);
    // The next fade begins with 0.3 s of this clip left: a clip of 2 s asks again after 1.7 s.
    CallLater("PlayRandom", next);
}
