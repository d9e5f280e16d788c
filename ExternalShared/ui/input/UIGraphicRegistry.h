#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"

#include <unordered_map>
#include <vector>

namespace Vexo::UI {

class UIRaycastReceiver;

// The receivers that take part in hit-testing, per canvas. A list keeps duplicates: each
// registration is answered by one unregistration.
class UIGraphicRegistry {
public:
    using ReceiverList = std::vector<Engine::Ref<UIRaycastReceiver>>;

    static void RegisterGraphicForCanvas(Engine::Surface* c, UIRaycastReceiver* receiver);
    // Removes the first occurrence.
    static void UnregisterGraphicForCanvas(Engine::Surface* c, UIRaycastReceiver* receiver);
    // The canvas's list, or a shared empty one.
    static const ReceiverList& GetGraphicsForCanvas(const Engine::Surface* c);

private:
    struct State {
        std::unordered_map<const Engine::Surface*, ReceiverList> s_Receivers;
        ReceiverList s_EmptyList;
    };
    static State& state();
};

} // namespace Vexo::UI
