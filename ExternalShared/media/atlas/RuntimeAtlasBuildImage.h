#pragma once

#include "Engine/render/NameHash.h"
#include "Engine/render/Rasterizer.h"

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace Vexo {

// The atlas copy shader: drawn over the whole atlas texture, it writes only the node's place,
// the source part "_UV" (x, y, width, height in uvs) scaled to the node's "_Rect" (x, y,
// width, height in atlas pixels) with its lower-left pixel at (x + 1, y + 1); "_AtlasRect" is
// (atlas width, atlas height, padding, padding) and "_TextSize" the source's pixel size.
// Pixels of a place that lies past the atlas's edge are cut off.
namespace RuntimeAtlasBuildImage {

inline constexpr int UV_ID = Engine::PropertyId("_UV");
inline constexpr int RECT_ID = Engine::PropertyId("_Rect");
inline constexpr int ATLAS_RECT_ID = Engine::PropertyId("_AtlasRect");
inline constexpr int TEXT_SIZE_ID = Engine::PropertyId("_TextSize");

// Puts the shader into the drawing layer's catalogue (once; later calls do nothing).
void Register();

// What a pass of the shader with `material`'s properties writes over `area` of `target`, the
// same bytes, read straight from `source` without the triangle walk.
void CopyInto(const Engine::Texture& source, Engine::Texture& target, const Engine::Material& material,
              const Engine::PixelRect& area);

} // namespace RuntimeAtlasBuildImage
} // namespace Vexo
