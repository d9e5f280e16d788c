#pragma once

#include "ExternalShared/serialization/loaders/ByteLoader.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Quabb {

// The collision matrix, a read-only data asset: entry k is the mask of platform kind k, bit n
// set when a character in form n may stand on that kind. Loaded once, never written at run
// time. No list (a missing asset) differs from an empty one.
class PlatformData : public ByteLoader<PlatformData> {
public:
    static constexpr std::string_view TypeName = "PlatformData";

    std::optional<std::vector<int>> CollisionMatrix;

    // The mask of `kind`; 0 when the matrix has no entry for it, so nothing may stand there.
    int MaskOf(PlatformTypes kind) const;
};

// The binary record: field 1, a block of the entry count and the entries, each an int varint;
// nothing at all for no list.
struct PlatformDataExtension {
    static void ToBSArray(const PlatformData& value);
    static std::shared_ptr<PlatformData> FromBSArray(std::shared_ptr<PlatformData> value,
                                                     ByteSerializer::Data data);
};

} // namespace Quabb
