#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/services/rate/RateHelper.h"

#include <memory>

// The rate prompt's record: field 1 the rated version (text, written when set), field 2 the
// occasion count (varint, written when not 0).
struct RateHelperExtension {
    static void ToBSArray(const RateHelper& value);
    static std::shared_ptr<RateHelper> FromBSArray(std::shared_ptr<RateHelper> value,
                                                   ByteSerializer::Data data);
};
