#pragma once

#include <algorithm>
#include <vector>

// Tells every listener of `listeners` through `tell`, first registered first. A listener may
// add or remove listeners while it is told: each one still registered when its turn comes is
// told once, and none that left is.
template <class Listener, class Tell> void TellListeners(const std::vector<Listener*>& listeners, Tell tell) {
    const std::vector<Listener*> snapshot = listeners;
    for (Listener* listener : snapshot) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) tell(*listener);
    }
}
