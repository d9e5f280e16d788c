/*
 * Builds the menu's table of which story map introduces which form, together with the three map
 * button faces. Instance gives the current host its container, Build fills it from kIntroduced and
 * the bundle's pictures, and Find then searches the finished list by map id.
 */
#include "Scripts/screens/menu/FormsToUnlockContainer.h"

#include "Engine/loop/Host.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/GamePictures.h"
#include "Scripts/player/PlayerForms.h"

namespace Quabb {

namespace {

struct Introduced {
    int mapID;
    PlatformTypes kind;
    PlayerForms form;
};

// The first map of each new platform kind in the story list, and the form that kind asks for.
constexpr Introduced kIntroduced[] = {
    {1, PlatformTypes::Water, PlayerForms::Fish},
    {2, PlatformTypes::Ice, PlayerForms::Skate},
    {4, PlatformTypes::Ventillator, PlayerForms::Balloon},
    {6, PlatformTypes::Web, PlayerForms::Spider},
    {8, PlatformTypes::Minefield, PlayerForms::Mole},
    {10, PlatformTypes::GasField, PlayerForms::GasMask},
    {12, PlatformTypes::Turretfield, PlayerForms::Bulletproof},
    {14, PlatformTypes::ElectricField, PlayerForms::LightningRod},
    {16, PlatformTypes::Wall, PlayerForms::Spiked},
};

FormsToUnlockContainer Build() {
    FormsToUnlockContainer container;
    if (!BundlePictures::Available()) {
        // Without the bundle the list keeps its full length, with map ids and kinds but empty
        // sprite references, so Find answers the same either way.
        for (const Introduced& entry : kIntroduced)
            container.FormsToUnlockList.push_back({entry.mapID, {}, {}, entry.kind});
        return container;
    }
    container.MenuBaseSelected = BundlePictures::Sprite("Pictures/Menu/MapButtonSelected.png");
    container.MenuBaseLocked = BundlePictures::Sprite("Pictures/Menu/MapButtonLocked.png");
    container.MenuBaseUnlocked = BundlePictures::Sprite("Pictures/Menu/MapButtonUnlocked.png");
    for (const Introduced& entry : kIntroduced) {
        // One icon serves both the locked and the unlocked slot.
        Engine::Sprite* icon = BundlePictures::Sprite(GamePictures::FormPath(entry.form));
        container.FormsToUnlockList.push_back({entry.mapID, icon, icon, entry.kind});
    }
    return container;
}

} // namespace

FormsToUnlockContainer& FormsToUnlockContainer::Instance() {
    struct Held {
        explicit Held(Engine::Host&) : container(Build()) {}
        FormsToUnlockContainer container;
    };
    // Held ties the container to the host, so the pictures are not shared between hosts.
    return Engine::Host::Current().Attached<Held>().container;
}

// Find(4) gives the Ventillator entry, Find(3) gives null. The pointer leads into
// FormsToUnlockList and goes stale if that list grows.
const FormsToUnlock* FormsToUnlockContainer::Find(int mapID) const {
    for (const FormsToUnlock& entry : FormsToUnlockList)
        if (entry.MapID == mapID) return &entry;
    return nullptr;
}

} // namespace Quabb
