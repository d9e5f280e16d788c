#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/platforms/PlatformTypes.h"

#include <vector>

namespace Quabb {

// Markers on the pieces a platform is built from.
class PlatformStart : public Engine::Component {};
class PlatformMiddle : public Engine::Component {};
class PlatformEnd : public Engine::Component {};

// Components under a platform that follow its lay-out.
class IPlatformResizeListener {
public:
    virtual ~IPlatformResizeListener() = default;
    virtual void OnPlatformResized() = 0;
};

// One platform of a map or an endless run: a start piece, `Size` middle pieces and an end
// piece, the walkable ends and the walk along its ground. A platform without pieces (a bare
// object) is walkable over Size + 2 from its origin.
class Platform : public BaseBehaviour {
public:
    Platform() = default;
    // A copy plays no loop sound of its own.
    Platform(const Platform&) = default;

    int ID = 0;
    PlatformTypes PlatformType = PlatformTypes::None;
    // Set in the template: shift the walkable ends from the pieces.
    Engine::Vector3 StartOfPlatformOffset;
    Engine::Vector3 EndOfPlatformOffset;
    bool IsReusable = false;
    Engine::Vector3 StartOfPlatform;
    Engine::Vector3 EndOfPlatform;
    int CollisionMask = 0;
    Engine::FreshOnCopy<std::vector<Engine::Ref<PlatformMiddle>>> middlePlatforms;
    Engine::FreshOnCopy<std::vector<Engine::Ref<PlatformMiddle>>> activeMiddlePlatforms;
    Engine::FreshOnCopy<Engine::Ref<Engine::SceneObject>> startPlatform;
    Engine::FreshOnCopy<Engine::Ref<Engine::SceneObject>> endPlatform;

    int Size() const { return _Size; }
    // Stores the size and lays the platform out again.
    void Size(int value);

    // Places the pieces for the size, computes the walkable ends, tells the resize listeners
    // and starts the kind's loop sound (a lay-out again first stops the previous one).
    virtual void ResizePlatform();
    // Makes the middle pieces for up to `size` once (those past the current size inactive), so
    // no later lay-out up to it clones a piece. Nothing else changes: no sound, no listeners.
    void ReservePieces(int size);
    // Walks `remainder` along the surface: the point reached, the remainder reduced by what
    // the walk used (to 0 when it ends on this platform).
    virtual Engine::Vector3 Move(float& remainder);

    // The walkable length of a plain platform of `size` middle pieces.
    static constexpr float PlainLength(int size) { return static_cast<float>(size + 2); }
    // The sound the kind loops while the platform exists; none for most kinds.
    static const char* LoopSoundOf(PlatformTypes kind);
    // The loop sound now playing for this platform (empty when none).
    const AudioPlayHandle& LoopSound() const { return loopSound_; }
    // Stops the kind's loop sound (endless reuse of the platform).
    void StopLoopSound();

protected:
    void OnDisable() override;

private:
    void LayOutPieces();
    // Clones the first middle piece until `middles` holds `size`; answers whether it cloned.
    bool CloneMiddles(std::vector<PlatformMiddle*>& middles, int size);
    void StartLoopSound();

    int _Size = 1;
    Engine::FreshOnCopy<AudioPlayHandle> loopSound_;
};

} // namespace Quabb
