/*
 * Holds an ordered list of registration functions for each place and runs them to give the binary
 * records their keys. The table fills itself with the serializer's own pairs on first use, and Add
 * appends others and discards the built registry. Order within a place is the order of the Add
 * calls, so that order affects keys too.
 */
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"

#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ByteSerializerBuiltIns {

namespace {

// Count must stay the last enumerator, since its value sizes the table.
constexpr auto kPlaceCount = static_cast<std::size_t>(Place::Count);
using Table = std::array<std::vector<Registration>, kPlaceCount>;

// Process-wide like the type registry: what the program is made of, so a reset of the
// serializer's registry keeps it.
Table& Places() {
    static Table table = [] {
        Table own;
        const auto at = [&own](Place place) -> std::vector<Registration>& {
            return own[static_cast<std::size_t>(place)];
        };
        // Empty places take no key: with only these entries Bounds is 0 and EditorFileReference 1,
        // but one single-pair function added at Color moves EditorFileReference to 2.
        at(Place::Bounds).push_back(&ByteSerializer::RegisterPair<Engine::Bounds, BoundsExtension>);
        at(Place::EditorFileReference)
            .push_back(&ByteSerializer::RegisterPair<EditorFileReference, EditorFileReferenceExtension>);
        at(Place::Matrix4x4).push_back(&ByteSerializer::RegisterPair<Engine::Matrix4x4, Matrix4x4Extension>);
        at(Place::Quaternion)
            .push_back(&ByteSerializer::RegisterPair<Engine::Quaternion, QuaternionExtension>);
        at(Place::Rect).push_back(&ByteSerializer::RegisterPair<Engine::Rect, RectExtension>);
        at(Place::Vector2).push_back(&ByteSerializer::RegisterPair<Engine::Vector2, Vector2Extension>);
        at(Place::Vector3).push_back(&ByteSerializer::RegisterPair<Engine::Vector3, Vector3Extension>);
        at(Place::Vector4).push_back(&ByteSerializer::RegisterPair<Engine::Vector4, Vector4Extension>);
        return own;
    }();
    return table;
}

} // namespace

void Add(Place place, Registration registration) {
    const auto index = static_cast<std::size_t>(place);
    // A negative place converts to a huge index, so this rejects it along with Count.
    if (registration == nullptr || index >= kPlaceCount) return;
    Table& places = Places();
    // A duplicate returns before the registry is discarded, so repeating a start-up call costs no
    // rebuild.
    for (const std::vector<Registration>& slot : places) {
        if (std::find(slot.begin(), slot.end(), registration) != slot.end()) return;
    }
    places[index].push_back(registration);
    ByteSerializer::ForgetRegistry();
}

void RegisterBuiltInTypes() {
    // A registration must not call Add, because growing a vector during this loop can invalidate
    // its iterators.
    for (const std::vector<Registration>& slot : Places()) {
        for (const Registration registration : slot)
            registration();
    }
}

} // namespace ByteSerializerBuiltIns
