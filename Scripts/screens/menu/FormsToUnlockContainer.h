#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Scripts/platforms/PlatformTypes.h"

#include <string_view>
#include <vector>

namespace Quabb {

// A form that a story map introduces: its icon on the map's button, dark while locked.
struct FormsToUnlock {
    int MapID = 0;
    Engine::Ref<Engine::Sprite> LockedSprite;
    Engine::Ref<Engine::Sprite> UnlockedSprite;
    PlatformTypes Type = PlatformTypes::None;
};

// The forms the story maps introduce and the three faces of a map button, made once per host
// from the content bundle's pictures (faces and icons are none without the bundle).
class FormsToUnlockContainer {
public:
    static constexpr std::string_view TypeName = "FormsToUnlockContainer";

    std::vector<FormsToUnlock> FormsToUnlockList;
    Engine::Ref<Engine::Sprite> MenuBaseSelected;
    Engine::Ref<Engine::Sprite> MenuBaseLocked;
    Engine::Ref<Engine::Sprite> MenuBaseUnlocked;

    static FormsToUnlockContainer& Instance();
    // The entry of `mapID`, or none.
    const FormsToUnlock* Find(int mapID) const;
};

} // namespace Quabb
