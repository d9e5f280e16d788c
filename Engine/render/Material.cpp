/*
 * Keeps a material's shader, queue and property values, the values in one list searched by id.
 * Property setters go through Slot, which finds or adds an entry, while getters go through Find
 * and fall back to a default when there is none. New materials and copies are handed to the
 * current drawing through Adopt.
 */
#include "Engine/render/Material.h"

#include "Engine/core/Log.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Shader.h"

namespace Engine {

Material::Material(const Shader* shader, std::string name) : Asset(std::move(name)), shader_(shader) {}

Material* Material::Create(std::string_view shaderName) { return Create(Shader::Find(shaderName)); }

Material* Material::Create(const Shader* shader) {
    // Null is replaced before the constructor call below, which reads the shader's name.
    if (shader == nullptr) shader = Shader::Find(Shader::kAlphaBlend);
    return CurrentDrawing().Adopt(std::unique_ptr<Material>(new Material(shader, shader->Name())));
}

Material* Material::CreateCopy(const Material& source) {
    return CurrentDrawing().Adopt(std::unique_ptr<Material>(new Material(source)));
}

void Material::SetShader(const Shader* shader) {
    // Null leaves the old shader in place; property values stay when the shader changes.
    if (shader != nullptr) shader_ = shader;
}

// Zero counts as a set queue; a negative number, such as the initial -1, leaves the choice to the
// shader.
int Material::RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue(); }

const Material::Property* Material::Find(int id) const {
    for (const Property& property : properties_) {
        if (property.id == id) return &property;
    }
    return nullptr;
}

Material::Property& Material::Slot(int id, Kind kind) {
    for (Property& property : properties_) {
        if (property.id == id) {
            // The latest setter decides the kind, while other fields stay: setting an offset keeps
            // the texture and scale.
            property.kind = kind;
            return property;
        }
    }
    // Adding may move the list, so a reference from an earlier call must not be held across this
    // one.
    Property& added = properties_.emplace_back();
    added.id = id;
    added.kind = kind;
    return added;
}

float Material::FloatProperty(int id) const {
    const Property* property = Find(id);
    return property ? property->value.x : 0.0f;
}

void Material::SetFloatProperty(int id, float value) {
    Slot(id, Kind::Float).value = Vector4{value, 0.0f, 0.0f, 0.0f};
}

Vector4 Material::VectorProperty(int id) const {
    const Property* property = Find(id);
    return property ? property->value : Vector4{};
}

void Material::SetVectorProperty(int id, Vector4 value) { Slot(id, Kind::Vector).value = value; }

Color Material::ColorProperty(int id) const {
    const Property* property = Find(id);
    return property ? Color(property->value) : Color::White();
}

void Material::SetColorProperty(int id, Color value) { Slot(id, Kind::Vector).value = value.ToVector4(); }

Texture* Material::TextureProperty(int id) const {
    const Property* property = Find(id);
    return property ? property->texture.Get() : nullptr;
}

void Material::SetTextureProperty(int id, Texture* texture) { Slot(id, Kind::Texture).texture = texture; }

Vector2 Material::GetTextureOffset(int id) const {
    const Property* property = Find(id);
    return property ? property->offset : Vector2{0.0f, 0.0f};
}

// Works before a texture is set: the entry is added without one, and HasProperty is true from then
// on.
void Material::SetTextureOffset(int id, Vector2 offset) { Slot(id, Kind::Texture).offset = offset; }

Vector2 Material::GetTextureScale(int id) const {
    const Property* property = Find(id);
    return property ? property->scale : Vector2{1.0f, 1.0f};
}

void Material::SetTextureScale(int id, Vector2 scale) { Slot(id, Kind::Texture).scale = scale; }

} // namespace Engine
