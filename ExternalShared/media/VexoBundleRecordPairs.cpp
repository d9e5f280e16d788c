/*
 * Writes and reads the bundle manifest, its entries, their sprite geometry and bundle references
 * as records of numbered fields. Each reader takes a field number, reads that field's value and
 * takes the next number, until one is zero or less. Writer and reader of a type must agree on the
 * numbers and on the kind of value behind each. The manifest nests entries, and an entry nests its
 * sprite, through the same pairs.
 */
#include "ExternalShared/media/VexoBundleRecordPairs.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

namespace Vexo {

using F = ByteSerializerFields;
using S = ByteSerializer;

namespace {
// An empty string writes no field at all; the reader then leaves the member untouched, which in a
// new record means empty.
void NonEmptyString(int field, const std::string& value) {
    if (!value.empty()) S::WriteStringField(field, value);
}
// A string that reads as none becomes empty text, so the two cannot be told apart afterwards.
std::string ReadText(ByteSerializer::Data data) { return S::ReadString(data).value_or(std::string()); }

// Makes the object only when a first field exists, so data without fields gives null if no object
// was passed in. The test matches the readers' loop condition, which is why they can use the value
// inside the loop without checking it. An object passed in is kept and filled over.
template <class T>
std::shared_ptr<T> StartRecord(std::shared_ptr<T> value, int field) {
    if (field > 0 && !value) value = std::make_shared<T>();
    return value;
}
} // namespace

void VexoBundleManifestExtension::ToBSArray(const VexoBundleManifest& value) {
    F::RecordList<VexoBundleManifestEntryExtension>(10, &value.Entries);
}

std::shared_ptr<VexoBundleManifest> VexoBundleManifestExtension::FromBSArray(std::shared_ptr<VexoBundleManifest> value,
                                                                             ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    value = StartRecord(std::move(value), field);
    while (field > 0) {
        switch (field) {
        case 10: F::ReadRecordList<VexoBundleManifestEntryExtension>(data, value->Entries); break;
        // The unknown value has to be consumed, or the next field number would be taken from the
        // middle of it. This also lets records with additional fields be read.
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

// IsReferenced has no field here, so it does not survive a write and read.
void VexoBundleManifestEntryExtension::ToBSArray(const VexoBundleManifestEntry& value) {
    F::UInt64(3, value.TimeCreated);
    NonEmptyString(5, value.GUID);
    F::Int32(6, value.FileID);
    F::Enum(8, value.ObjectType);
    F::Enum(10, value.LoadType);
    F::Enum(20, value.TextureLoadType);
    NonEmptyString(30, value.Path);
    F::Record<VexoBundleManifestSpriteEntryExtension>(40, value.Sprite);
    // A null pointer stands for labels that are absent, as opposed to a list that is present.
    F::StringList(50, value.Labels ? &*value.Labels : nullptr);
}

std::shared_ptr<VexoBundleManifestEntry> VexoBundleManifestEntryExtension::FromBSArray(
    std::shared_ptr<VexoBundleManifestEntry> value, ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    value = StartRecord(std::move(value), field);
    while (field > 0) {
        switch (field) {
        case 3: value->TimeCreated = S::ReadUInt64Variant(data); break;
        case 5: value->GUID = ReadText(data); break;
        case 6: value->FileID = S::ReadInt32Variant(data); break;
        // The stored number is cast as it is, here and for the two enums below. A number without
        // an enumerator stays in the entry, so code that switches on these values needs a default
        // case.
        case 8: value->ObjectType = static_cast<VexoBundleObjectType>(S::ReadInt32Variant(data)); break;
        case 10: value->LoadType = static_cast<VexoBundleLoadType>(S::ReadInt32Variant(data)); break;
        case 20: value->TextureLoadType = static_cast<TextureLoadType>(S::ReadInt32Variant(data)); break;
        case 30: value->Path = ReadText(data); break;
        case 40:
            value->Sprite = F::ReadRecord<VexoBundleManifestSpriteEntryExtension, VexoBundleManifestSpriteEntry>(data);
            break;
        case 50:
            // Starts a new empty list, so labels already in a passed object, or from an earlier
            // field 50, are replaced and not added to.
            value->Labels.emplace();
            F::ReadStringList(data, *value->Labels);
            break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

void VexoBundleManifestSpriteEntryExtension::ToBSArray(const VexoBundleManifestSpriteEntry& value) {
    F::ValueRecord<RectExtension>(10, value.rect);
    F::ValueRecord<RectExtension>(15, value.textureRect);
    F::ValueRecord<Vector2Extension>(20, value.pivot);
    F::Float(30, value.pixelsPerUnit);
    F::Int32(40, value.extrude);
    F::Int32(50, value.meshType);
    F::ValueRecord<Vector4Extension>(60, value.border);
    // Goes out as full Vector3 blocks although the reader keeps only x and y: a vertex (1, 2, 5)
    // comes back as (1, 2, 0).
    F::RecordList<Vector3Extension>(70, value.vertices ? &*value.vertices : nullptr);
    F::IntList(80, value.triangles ? &*value.triangles : nullptr);
}

std::shared_ptr<VexoBundleManifestSpriteEntry> VexoBundleManifestSpriteEntryExtension::FromBSArray(
    std::shared_ptr<VexoBundleManifestSpriteEntry> value, ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    value = StartRecord(std::move(value), field);
    while (field > 0) {
        switch (field) {
        // Value records replace the whole member, while a field missing from the data leaves the
        // member as it was.
        case 10: value->rect = F::ReadValueRecord<RectExtension, Engine::Rect>(data); break;
        case 15: value->textureRect = F::ReadValueRecord<RectExtension, Engine::Rect>(data); break;
        case 20: value->pivot = F::ReadValueRecord<Vector2Extension, Engine::Vector2>(data); break;
        case 30: value->pixelsPerUnit = S::ReadFloat(data); break;
        case 40: value->extrude = S::ReadInt32Variant(data); break;
        case 50: value->meshType = S::ReadInt32Variant(data); break;
        case 60: value->border = F::ReadValueRecord<Vector4Extension, Engine::Vector4>(data); break;
        case 70: {
            // Outlines are flat: each vertex block is taken as x and y, its z skipped.
            std::vector<Engine::Vector2> flat;
            F::ReadRecordList<Vector2Extension>(data, flat);
            // From here the outline counts as present even if the block held no vertices; without
            // field 70, a new sprite entry has none.
            value->vertices.emplace();
            value->vertices->reserve(flat.size());
            for (const Engine::Vector2& v : flat) value->vertices->push_back({v.x, v.y, 0.0f});
            break;
        }
        case 80:
            // As with the vertices, the field's presence makes the list exist, and a repeated
            // field starts it again from empty.
            value->triangles.emplace();
            F::ReadIntList(data, *value->triangles);
            break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

// Only the three identifying values are stored; the key, manifest entry and bundle are looked up
// again after reading.
void VexoBundleObjectExtension::ToBSArray(const VexoBundleObject& value) {
    NonEmptyString(10, value.GUID());
    F::Int32(15, value.FileID());
    F::Int32(20, value.BundleID());
}

std::shared_ptr<VexoBundleObject> VexoBundleObjectExtension::FromBSArray(std::shared_ptr<VexoBundleObject> value,
                                                                         ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    value = StartRecord(std::move(value), field);
    while (field > 0) {
        switch (field) {
        // The setters are used so that reading into an existing reference drops its cached key and
        // entry when a value changes. A record without field 15 leaves the file id alone, which in
        // a new reference is DefaultFileID.
        case 10: value->SetGUID(ReadText(data)); break;
        case 15: value->SetFileID(S::ReadInt32Variant(data)); break;
        case 20: value->SetBundleID(S::ReadInt32Variant(data)); break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

// Ties each type to its pair, so that generic calls such as the Deserialize in
// VexoBundle::Manifest can work from the type alone; it has to run before the first of them.
void RegisterVexoBundleRecordPairs() {
    ByteSerializer::RegisterPair<VexoBundleManifest, VexoBundleManifestExtension>();
    ByteSerializer::RegisterPair<VexoBundleManifestEntry, VexoBundleManifestEntryExtension>();
    ByteSerializer::RegisterPair<VexoBundleManifestSpriteEntry, VexoBundleManifestSpriteEntryExtension>();
    ByteSerializer::RegisterPair<VexoBundleObject, VexoBundleObjectExtension>();
}

} // namespace Vexo
