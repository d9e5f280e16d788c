/*
 * Converts between layer names, layer numbers and 32-bit masks, keeping no state of its own. Names
 * are resolved through LayerHelper and its caches, while plain numbers become bits directly
 * through Bit. Masks come in by value, so adding, removing and inverting give a new mask and leave
 * the caller's as it was.
 */
#include "ExternalShared/runtime/helpers/LayerMaskExtensions.h"

#include "ExternalShared/runtime/helpers/LayerHelper.h"

#include <cstdint>

namespace Vexo::Extensions::LayerMaskExtensions {

namespace {
// The shift is unsigned so that layer 31 is well defined, and the AND wraps other numbers: 33
// gives bit 1 and -1 gives bit 31.
int Bit(int layer) { return static_cast<int>(std::uint32_t{1} << (layer & 31)); }
} // namespace

bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }

int NamesToMask(const std::vector<std::string>& layerNames) {
    int mask = 0;
    for (const std::string& name : layerNames)
        mask |= LayerHelper::GetMask(LayerHelper::NameToLayer(name));
    return mask;
}

int Create(const std::vector<std::string>& layerNames) { return NamesToMask(layerNames); }

// Goes through Bit, not LayerHelper::GetMask, so a -1 here sets bit 31, whereas an unknown name
// adds nothing in NamesToMask.
int LayerNumbersToMask(const std::vector<int>& layerNumbers) {
    int mask = 0;
    for (int number : layerNumbers)
        mask |= Bit(number);
    return mask;
}

int Create(const std::vector<int>& layerNumbers) { return LayerNumbersToMask(layerNumbers); }

int Inverse(int mask) { return ~mask; }

int AddToMask(int mask, const std::vector<std::string>& layerNames) { return mask | NamesToMask(layerNames); }

// Bits that were not set stay clear: mask 33 without a name on layer 5 gives 33 & ~32 = 1.
int RemoveFromMask(int mask, const std::vector<std::string>& layerNames) {
    return mask & ~NamesToMask(layerNames);
}

std::vector<std::string> MaskToNames(int mask) {
    std::vector<std::string> names;
    for (int layer = 0; layer < 32; ++layer) {
        if (!Contains(mask, layer)) continue;
        const std::string& name = LayerHelper::LayerToName(layer);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string MaskToString(int mask, std::string_view delimiter) {
    std::string text;
    bool first = true;
    for (const std::string& name : MaskToNames(mask)) {
        if (!first) text += delimiter;
        text += name;
        first = false;
    }
    return text;
}

} // namespace Vexo::Extensions::LayerMaskExtensions
