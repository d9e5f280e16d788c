/*
 * Answers which player forms a platform kind accepts, by reading the kind's mask in PlatformData
 * as one bit per form. The overloads without a PlatformData argument use the loaded instance, and
 * the others work on the matrix they are given. All searches for a form go through FirstAccepted,
 * so they share one order: the lowest bit wins.
 */
#include "Scripts/core/PlayerController.h"

#include "ExternalShared/collections/text/IntExtension.h"
#include "Scripts/core/PlatformData.h"

namespace Quabb {

namespace {

// Dereferences the instance unchecked, so PlatformData must be loaded before an overload without a
// data argument is called.
const PlatformData& Loaded() { return *Loader<PlatformData>::Instance(); }

bool Contains(const BufferedList<PlayerForms>& list, PlayerForms form) {
    for (int i = 0; i < list.Length; ++i)
        if (list.Buffer[i] == form) return true;
    return false;
}

// The lowest accepted form of `mask` that `skip` does not hold; None's bit counts too.
bool FirstAccepted(int mask, const BufferedList<PlayerForms>* skip, PlayerForms& form) {
    // With mask 6 (bits 1 and 2), an empty skip list gives form 1, and a skip list holding form 1
    // gives form 2. When nothing fits, `form` is left untouched.
    for (int bit = 0; bit < PlayerController::PlayerFormLength; ++bit) {
        if (!Vexo::Extensions::IntExtension::HasBit(mask, bit)) continue;
        const auto candidate = static_cast<PlayerForms>(bit);
        if (skip != nullptr && Contains(*skip, candidate)) continue;
        form = candidate;
        return true;
    }
    return false;
}

} // namespace

bool PlayerController::MayStand(PlatformTypes kind, PlayerForms form) {
    return MayStand(Loaded(), kind, form);
}

bool PlayerController::MayStand(const PlatformData& data, PlatformTypes kind, PlayerForms form) {
    // The form's numeric value is its bit index: form 3 is accepted when the mask contains 8.
    return Vexo::Extensions::IntExtension::HasBit(data.MaskOf(kind), static_cast<int>(form));
}

PlayerForms PlayerController::GetFirstSuitablePlayerform(PlatformTypes platformType) {
    return GetFirstSuitablePlayerform(Loaded(), platformType);
}

PlayerForms PlayerController::GetFirstSuitablePlayerform(const PlatformData& data,
                                                         PlatformTypes platformType) {
    // This start value is also the fallback, since FirstAccepted writes to it only on success and
    // its result is not needed here.
    PlayerForms form = PlayerForms::Humanoid;
    FirstAccepted(data.MaskOf(platformType), nullptr, form);
    return form;
}

void PlayerController::GetFirstSuitablePlayerForms(PlatformTypes platformType,
                                                   BufferedList<PlayerForms>& buffer) {
    buffer.Clear();
    PlayerForms form = PlayerForms::None;
    if (FirstAccepted(Loaded().MaskOf(platformType), nullptr, form)) buffer.Add(form);
}

void PlayerController::GetFirstSuitablePlayerForms(const BufferedList<PlatformTypes>& platformTypes,
                                                   BufferedList<PlayerForms>& buffer) {
    GetFirstSuitablePlayerForms(Loaded(), platformTypes, buffer);
}

void PlayerController::GetFirstSuitablePlayerForms(const PlatformData& data,
                                                   const BufferedList<PlatformTypes>& platformTypes,
                                                   BufferedList<PlayerForms>& buffer) {
    buffer.Clear();
    for (int i = 0; i < platformTypes.Length; ++i) {
        PlayerForms form = PlayerForms::None;
        // The output buffer doubles as the skip list, so earlier kinds claim forms first. Three
        // kinds with mask 6 give form 1, then form 2, then nothing, which leaves two forms for
        // three kinds.
        if (FirstAccepted(data.MaskOf(platformTypes.Buffer[i]), &buffer, form)) buffer.Add(form);
    }
}

} // namespace Quabb
