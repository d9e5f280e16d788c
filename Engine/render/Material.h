#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector4.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Asset.h"
#include "Engine/render/NameHash.h"
#include "Engine/render/Texture.h"

#include <string_view>
#include <vector>

namespace Engine {

class Shader;

// A shader with its property values: floats, vectors, colours and textures by property id
// (`PropertyId("_MainTex")`), each texture with an offset and a scale applied to its uvs.
class Material : public Asset {
public:
    static constexpr int kMainTexture = PropertyId("_MainTex");
    static constexpr int kColor = PropertyId("_Color");
    // Which faces are left out: 0 (or unset) none, 1 those facing the camera, 2 those facing away.
    // A face's front is the side its corners turn anticlockwise on.
    static constexpr int kCull = PropertyId("_Cull");

    // A material of the named shader; an unknown name gives the engine's alpha blend
    // (with a log warning), so a missing shader still draws.
    static Material* Create(std::string_view shaderName);
    static Material* Create(const Shader* shader);
    // A copy with its own property values.
    static Material* CreateCopy(const Material& source);

    const Shader& GetShader() const { return *shader_; }
    void SetShader(const Shader* shader);
    // The shader's queue unless set here.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    float FloatProperty(int id) const;
    void SetFloatProperty(int id, float value);
    int GetInt(int id) const { return static_cast<int>(FloatProperty(id)); }
    void SetInt(int id, int value) { SetFloatProperty(id, static_cast<float>(value)); }
    Vector4 VectorProperty(int id) const;
    void SetVectorProperty(int id, Vector4 value);
    // Colours default to white.
    Color ColorProperty(int id) const;
    void SetColorProperty(int id, Color value);
    Texture* TextureProperty(int id) const;
    void SetTextureProperty(int id, Texture* texture);
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(int id, Vector2 offset);
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(int id, Vector2 scale);

    Texture* MainTexture() const { return TextureProperty(kMainTexture); }
    void SetMainTexture(Texture* texture) { SetTextureProperty(kMainTexture, texture); }
    Color MainColor() const { return ColorProperty(kColor); }
    void SetMainColor(Color color) { SetColorProperty(kColor, color); }

protected:
    Material(const Shader* shader, std::string name);
    Material(const Material& other) = default;

private:
    enum class Kind : uint8_t { Float, Vector, Texture };
    struct Property {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 value{};
        Ref<Texture> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    const Property* Find(int id) const;
    Property& Slot(int id, Kind kind);

    const Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    std::vector<Property> properties_;
};

} // namespace Engine
