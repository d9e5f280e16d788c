#pragma once

// The drawing types, for headers that only pass them around.
namespace Engine {
class Asset;
class Texture;
class RenderTarget;
class Material;
class Mesh;
class Sprite;
class Shader;
class Camera;
class Drawer;
class Drawing;
struct DrawGeometry;
} // namespace Engine
