#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/core/PlatformTypes.h"
#include "Scripts/core/PlayerForms.h"

namespace Quabb {

class PlatformData;

// The collision-matrix queries every game part reads the matrix through. The character's
// component itself joins this class with the player's movement.
class PlayerController {
public:
    // The number of forms; every query looks at the bits 0 .. PlayerFormLength - 1.
    static constexpr int PlayerFormLength = PlayerFormCount;

    // Whether `form` may stand on `kind` in the loaded matrix.
    static bool MayStand(PlatformTypes kind, PlayerForms form);
    static bool MayStand(const PlatformData& data, PlatformTypes kind, PlayerForms form);

    // The lowest form the kind accepts (bit 0, `None`, is tested first); `Humanoid` when it
    // accepts none.
    static PlayerForms GetFirstSuitablePlayerform(PlatformTypes platformType);
    static PlayerForms GetFirstSuitablePlayerform(const PlatformData& data, PlatformTypes platformType);

    // The buffer holds the kind's lowest accepted form, or nothing when it accepts none.
    static void GetFirstSuitablePlayerForms(PlatformTypes platformType, BufferedList<PlayerForms>& buffer);
    // For each kind in order, its lowest accepted form not yet in the buffer: at most one form
    // per kind and no form twice.
    static void GetFirstSuitablePlayerForms(const BufferedList<PlatformTypes>& platformTypes,
                                            BufferedList<PlayerForms>& buffer);
    static void GetFirstSuitablePlayerForms(const PlatformData& data,
                                            const BufferedList<PlatformTypes>& platformTypes,
                                            BufferedList<PlayerForms>& buffer);
};

} // namespace Quabb
