#include "ExternalShared/media/atlas/RuntimeAtlasBuildImage.h"

#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"

#include <algorithm>
#include <vector>

namespace Vexo::RuntimeAtlasBuildImage {
namespace {

// Where the material puts the source: the place's lower-left corner and size in atlas pixels,
// and the source part in uvs. The shader and the direct copy both work from it, so they agree
// to the bit.
struct Placement {
    float left, bottom, width, height;
    Engine::Vector4 uv;

    explicit Placement(const Engine::Material& material) {
        const Engine::Vector4 rect = material.VectorProperty(RECT_ID);
        const Engine::Vector4 atlas = material.VectorProperty(ATLAS_RECT_ID);
        const float half = static_cast<float>(static_cast<int>(atlas.z) / 2);
        left = rect.x + half;
        bottom = rect.y + half;
        width = rect.z;
        height = rect.w;
        uv = material.VectorProperty(UV_ID);
    }
    // A pixel's centre along each axis, whether it lies in the place, and the uv it reads.
    static float Centre(int pixel) { return static_cast<float>(pixel) + 0.5f; }
    bool InsideX(float x) const { return !(x < left) && x < left + width; }
    bool InsideY(float y) const { return !(y < bottom) && y < bottom + height; }
    float U(float x) const { return uv.x + (x - left) / width * uv.z; }
    float V(float y) const { return uv.y + (y - bottom) / height * uv.w; }
};

Engine::Color32 CopyIntoPlace(const Engine::PassContext& context, const Engine::PixelInput& pixel) {
    const Placement place(*context.material);
    const float x = Placement::Centre(pixel.x);
    const float y = Placement::Centre(pixel.y);
    if (!place.InsideX(x) || !place.InsideY(y)) return pixel.destination;
    return context.Sample({place.U(x), place.V(y)});
}

} // namespace

void Register() {
    static const bool registered = [] {
        Engine::Shader::Register(RuntimeAtlas::CopyShaderName, {{&CopyIntoPlace, Engine::PassKind::Custom}});
        return true;
    }();
    (void)registered;
}

void CopyInto(const Engine::Texture& source, Engine::Texture& target, const Engine::Material& material,
              const Engine::PixelRect& area) {
    const Placement place(material);
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(target.Width(), area.x + area.width);
    const int y1 = std::min(target.Height(), area.y + area.height);
    if (x1 <= x0 || y1 <= y0) return;
    // A sample's horizontal footprint follows from its column alone and its vertical one from
    // its row, so each is worked out once.
    const bool nearest = source.Filter() == Engine::Sampling::Nearest;
    const auto along = [nearest](float t, int size) {
        return nearest ? Engine::Texture::NearestAlong(t, size) : Engine::Texture::BilinearAlong(t, size);
    };
    std::vector<Engine::Texture::AxisFootprint> columns(static_cast<std::size_t>(x1 - x0));
    int first = x1, last = x0;
    for (int x = x0; x < x1; ++x) {
        const float centre = Placement::Centre(x);
        if (!place.InsideX(centre)) continue;
        first = std::min(first, x);
        last = x + 1;
        columns[static_cast<std::size_t>(x - x0)] = along(place.U(centre), source.Width());
    }
    if (first >= last) return;
    Engine::Color32* pixels = target.Data();
    for (int y = y0; y < y1; ++y) {
        const float centre = Placement::Centre(y);
        if (!place.InsideY(centre)) continue;
        const Engine::Texture::AxisFootprint row = along(place.V(centre), source.Height());
        Engine::Color32* out = pixels + static_cast<std::ptrdiff_t>(y) * target.Width();
        for (int x = first; x < last; ++x) {
            const Engine::Texture::Footprint at{columns[static_cast<std::size_t>(x - x0)], row};
            out[x] = nearest ? source.ReadNearest(at) : source.ReadBilinear(at);
        }
    }
}

} // namespace Vexo::RuntimeAtlasBuildImage
