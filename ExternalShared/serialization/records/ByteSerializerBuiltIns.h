#pragma once

// The binary format's built-in types, registered first when its registry is built.
namespace ByteSerializerBuiltIns {

// In this order: Bounds, Color, EditorFileReference, the localisation records, Matrix4x4,
// the content-bundle manifest records, Quaternion, Rect, the mesh-combiner records,
// Vector2, Vector3, Vector4, VertexHelper, WebSocketEntry. Records of subsystems that are
// not built yet join at their place in the list when they are.
void RegisterBuiltInTypes();

} // namespace ByteSerializerBuiltIns
