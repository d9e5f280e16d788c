/*
 * Keeps the spinner's state and size, and calls the hook only when Start or Stop changes them.
 */
#include "Engine/platform/BusyIndicator.h"

#include "Engine/loop/Host.h"

namespace Engine {

BusyIndicator& BusyIndicator::Of(Host& host) { return host.Attached<BusyIndicator>(); }
BusyIndicator& BusyIndicator::Current() { return Of(Host::Current()); }

void BusyIndicator::Start(Size size) {
    // A different size while spinning passes, so the hook hears true again.
    if (spinning_ && size_ == size) return;
    spinning_ = true;
    size_ = size;
    if (hook_) hook_(true, size_);
}

void BusyIndicator::Stop() {
    if (!spinning_) return;
    spinning_ = false;
    if (hook_) hook_(false, size_);
}

} // namespace Engine
