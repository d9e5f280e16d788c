#pragma once

// The binary format's built-in records, registered first when its registry is built. A
// record's key is its index in registration order, so the places below fix the keys. The
// serializer fills its own places; every other framework folder fills its places from its own
// registration function (the framework module's start-up calls them), so the serializer needs
// none of their headers.
namespace ByteSerializerBuiltIns {

using Registration = void (*)();

// In this order: Bounds, Color, EditorFileReference, the localisation records, Matrix4x4, the
// content-bundle manifest records, Quaternion, Rect, the mesh-combiner records, Vector2,
// Vector3, Vector4, VertexHelper, WebSocketEntry, then the framework's stored records (the
// rate prompt's).
enum class Place : int {
    Bounds,
    Color,
    EditorFileReference,
    Localisation,
    Matrix4x4,
    BundleManifest,
    Quaternion,
    Rect,
    Batching,
    Vector2,
    Vector3,
    Vector4,
    VertexHelper,
    WebSocketEntry,
    StoredRecords,
    Count,
};

// Adds `registration` at `place`, after the ones already there; one that is there already (at
// any place) stays where it is, once. A registry built already is built again on its next use,
// so the keys always follow the places whenever a folder joins.
void Add(Place place, Registration registration);

// Runs every place's registrations in place order.
void RegisterBuiltInTypes();

} // namespace ByteSerializerBuiltIns
