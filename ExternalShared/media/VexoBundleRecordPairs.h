#pragma once

#include "ExternalShared/media/VexoBundleManifest.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <memory>

// Record pairs of the content-bundle manifest and of bundle references. A reader given no
// object makes one at the first field and returns null for data without fields.

namespace Vexo {

// 10 Entries (record list; a null entry is an empty block, read back as a default entry).
struct VexoBundleManifestExtension {
    static void ToBSArray(const VexoBundleManifest& value);
    static std::shared_ptr<VexoBundleManifest> FromBSArray(std::shared_ptr<VexoBundleManifest> value,
                                                           ByteSerializer::Data data);
};

// 3 TimeCreated, 5 GUID, 6 FileID, 8 ObjectType, 10 LoadType, 20 TextureLoadType, 30 Path,
// 40 Sprite (record), 50 Labels (string list).
struct VexoBundleManifestEntryExtension {
    static void ToBSArray(const VexoBundleManifestEntry& value);
    static std::shared_ptr<VexoBundleManifestEntry> FromBSArray(std::shared_ptr<VexoBundleManifestEntry> value,
                                                                ByteSerializer::Data data);
};

// 10 rect, 15 textureRect, 20 pivot (always), 30 pixelsPerUnit, 40 extrude, 50 meshType,
// 60 border (always), 70 vertices (Vector3 records, read as x and y with z 0), 80 triangles.
struct VexoBundleManifestSpriteEntryExtension {
    static void ToBSArray(const VexoBundleManifestSpriteEntry& value);
    static std::shared_ptr<VexoBundleManifestSpriteEntry> FromBSArray(
        std::shared_ptr<VexoBundleManifestSpriteEntry> value, ByteSerializer::Data data);
};

// 10 GUID, 15 FileID, 20 BundleID. Read into a given reference through its setters, so a
// changed value drops its cached key and entry; a reference made by the reader starts at the
// default file id, which is why a stored file id 0 comes back as the default.
struct VexoBundleObjectExtension {
    static void ToBSArray(const VexoBundleObject& value);
    static std::shared_ptr<VexoBundleObject> FromBSArray(std::shared_ptr<VexoBundleObject> value,
                                                         ByteSerializer::Data data);
};

// The four pairs, in the order of their built-in keys.
void RegisterVexoBundleRecordPairs();

} // namespace Vexo
