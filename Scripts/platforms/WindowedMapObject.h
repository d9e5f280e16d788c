#pragma once

#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/platforms/ActivityWindow.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/platforms/Platform.h"

namespace Quabb {

// A map object under a platform that works only inside the character's activity window: armed
// when its platform is laid out and at every spawn, it wakes when the character crosses the
// window's left edge and sleeps (and stops hearing positions) at its right edge. `Self` gives
// `WakeUp()` and `Sleep()`; disabling cancels its jobs and drops both listeners.
template <class Self>
class WindowedMapObject : public CallbackManagement::CallbackBehaviour<Self, BaseBehaviour>,
                          public IOnPlayerPositionChangedListener,
                          public IPlatformResizeListener,
                          public IOnPlayerSpawnedListener {
public:
    // Where the object stood when its platform was laid out.
    Engine::Vector3 internalPosition;
    ActivityWindow window;

    void OnPlatformResized() override {
        internalPosition = this->cachedTransform().Position();
        window.Arm(internalPosition.x);
        EventQueue::OnPlayerPositionChangedListeners().Add(this);
        EventQueue::OnPlayerSpawnedListeners().Add(this);
    }

    void OnPlayerSpawned(const Engine::Vector3&) override {
        window.Rearm();
        EventQueue::OnPlayerPositionChangedListeners().Add(this);
    }

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override {
        const ActivityWindow::Crossing crossing = window.Step(newPosition.x);
        if (crossing.wake) static_cast<Self&>(*this).WakeUp();
        if (crossing.sleep) {
            static_cast<Self&>(*this).Sleep();
            EventQueue::OnPlayerPositionChangedListeners().Remove(this);
        }
    }

protected:
    WindowedMapObject() = default;
    WindowedMapObject(const WindowedMapObject&) = default;

    void OnDisablePartial() override {
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
        EventQueue::OnPlayerSpawnedListeners().Remove(this);
    }
};

} // namespace Quabb
