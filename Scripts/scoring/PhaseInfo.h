#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

namespace Quabb {

// One phase of a story map: the distinct kinds of its platforms in order of first appearance,
// and the forms the action bar offers for them.
struct PhaseInfo {
    BufferedList<PlatformTypes> Platforms{4};
    BufferedList<PlayerForms> Forms{4};

    void Clear() {
        Platforms.Clear();
        Forms.Clear();
    }
};

} // namespace Quabb
