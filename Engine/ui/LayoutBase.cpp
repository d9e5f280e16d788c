#include "Engine/ui/LayoutBase.h"

#include "Engine/loop/Host.h"
#include "Engine/ui/Interface.h"

namespace Engine {

void LayoutBase::MarkLayoutChanged() {
    // A layout placing its own children is not marked again by the notifications it causes.
    if (queued_ || building_ || !IsActiveAndEnabled()) return;
    queued_ = true;
    GetHost().Ui().QueueLayout(*this);
}

} // namespace Engine
