#include "ExternalShared/media/atlas/RuntimeAtlasBuildImage.h"

#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"

namespace Vexo::RuntimeAtlasBuildImage {
namespace {

Engine::Color32 CopyIntoPlace(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    const Engine::Vector4 rect = context.material->VectorProperty(RECT_ID);
    const Engine::Vector4 atlas = context.material->VectorProperty(ATLAS_RECT_ID);
    const float half = static_cast<float>(static_cast<int>(atlas.z) / 2);
    const float left = rect.x + half;
    const float bottom = rect.y + half;
    const float x = static_cast<float>(pixel.x) + 0.5f;
    const float y = static_cast<float>(pixel.y) + 0.5f;
    if (x < left || y < bottom || x >= left + rect.z || y >= bottom + rect.w) return pixel.destination;
    const Engine::Vector4 uv = context.material->VectorProperty(UV_ID);
    return context.Sample({uv.x + (x - left) / rect.z * uv.z, uv.y + (y - bottom) / rect.w * uv.w});
}

} // namespace

void Register() {
    static const bool registered = [] {
        Engine::Shader::Register(RuntimeAtlas::CopyShaderName, {{&CopyIntoPlace, Engine::PassKind::Custom}});
        return true;
    }();
    (void)registered;
}

} // namespace Vexo::RuntimeAtlasBuildImage
