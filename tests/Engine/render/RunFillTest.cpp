// The engine's own passes fill one-colour affine triangles run by run; a custom pass of the
// same arithmetic goes through the pixel-by-pixel walk. Both must give the same bytes for
// every kind of draw: upright and turned quads, stray triangles, mirrored and magnified uvs,
// large repeat offsets, every alpha, both filters and wrap modes, and cut by a scissor.

#include "Engine/RenderTestSupport.h"
#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Engine::Color32;
using Engine::Vector2;
using Engine::Vector3;

Color32 BlendByPixel(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    return Engine::PixelMath::BlendOver(Engine::PixelMath::Modulate(pixel.texel, pixel.tint), pixel.destination);
}
Color32 CopyByPixel(const Engine::PassContext&, const Engine::PixelInput& pixel) {
    return Engine::PixelMath::Modulate(pixel.texel, pixel.tint);
}

class RunFillTest : public RenderTests::RenderTest {
protected:
    static constexpr int kWidth = 97;
    static constexpr int kHeight = 61;

    std::mt19937 random{12345};
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    uint8_t Byte() { return static_cast<uint8_t>(random()); }

    // Texels opaque, clear or in between, so every blend case shows up.
    Engine::Texture* Picture(int width, int height) {
        Engine::Texture* texture = Engine::Texture::Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int kind = Below(4);
                texture->SetPixel32(x, y, {Byte(), Byte(), Byte(), kind == 0 ? uint8_t{0} : (kind == 1 ? uint8_t{255} : Byte())});
            }
        return texture;
    }

    // shape 0: upright quad, 1: turned quad, 2: up to three stray triangles.
    void AddShape(int shape, Engine::DrawGeometry& geometry, Color32 colour, bool gradient) {
        const auto corner = [&] { return gradient ? Color32{Byte(), Byte(), Byte(), Byte()} : colour; };
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (shape == 0) {
            float x = Between(-20, kWidth + 20), y = Between(-20, kHeight + 20);
            float w = Between(-150, 150), h = Between(-100, 100);
            if (Below(2)) x = std::round(x), y = std::round(y), w = std::round(w), h = std::round(h);
            const Vector3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
            geometry.AddQuad(corners, uvs, colour);
        } else if (shape == 1) {
            const float cx = Between(0, kWidth), cy = Between(0, kHeight), r = Between(1, 120);
            const float angle = Between(0, 6.3f), aspect = Between(0.2f, 2.0f);
            const float c = std::cos(angle) * r, s = std::sin(angle) * r;
            const Vector3 corners[4] = {{cx - c + s * aspect, cy - s - c * aspect, 0},
                                        {cx + c + s * aspect, cy + s - c * aspect, 0},
                                        {cx + c - s * aspect, cy + s + c * aspect, 0},
                                        {cx - c - s * aspect, cy - s + c * aspect, 0}};
            geometry.AddQuad(corners, uvs, colour);
        } else {
            for (int t = 1 + Below(3); t > 0; --t) {
                const uint32_t first = geometry.VertexCount();
                for (int v = 0; v < 3; ++v)
                    geometry.AddVertex({Between(-40, kWidth + 40), Between(-40, kHeight + 40), 0},
                                       {Between(-3, 3), Between(-3, 3)}, colour);
                geometry.AddTriangle(first, first + 1, first + 2);
            }
        }
        if (gradient)
            for (Color32& each : geometry.colors)
                each = corner();
    }
};

TEST_F(RunFillTest, EnginePassesGiveThePixelWalksBytes) {
    const Engine::Shader* blendByPixel = Engine::Shader::Register("Tests/BlendByPixel", {{&BlendByPixel}});
    const Engine::Shader* copyByPixel = Engine::Shader::Register("Tests/CopyByPixel", {{&CopyByPixel}});
    Engine::Material* materials[2][2] = {
        {Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kAlphaBlend)),
         Engine::Material::Create(blendByPixel)},
        {Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kCopy)), Engine::Material::Create(copyByPixel)}};
    Engine::Texture* runs = Engine::Texture::Create(kWidth, kHeight);
    Engine::Texture* walk = Engine::Texture::Create(kWidth, kHeight);
    std::vector<Engine::Texture*> pictures;
    for (const auto& size : {std::pair{1, 1}, {3, 5}, {16, 16}, {64, 64}, {7, 1}})
        pictures.push_back(Picture(size.first, size.second));

    const uint8_t alphas[] = {0, 1, 128, 254, 255};
    int differing = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        for (int i = 0; i < kWidth * kHeight; ++i)
            runs->Data()[i] = walk->Data()[i] = {Byte(), Byte(), Byte(), Byte()};
        Engine::Texture* picture = Below(6) == 0 ? nullptr : pictures[static_cast<std::size_t>(Below(5))];
        if (picture != nullptr) {
            picture->SetFilter(Below(2) ? Engine::FilterMode::Point : Engine::FilterMode::Bilinear);
            picture->SetWrap(Below(2) ? Engine::WrapMode::Repeat : Engine::WrapMode::Clamp);
        }
        const int pass = Below(3) == 0 ? 1 : 0;
        const Vector2 offset = Below(4) == 0 ? Vector2{0, 0} : Vector2{Between(-2000, 2000), Between(-50, 50)};
        const Vector2 scale = Below(2) ? Vector2{1, 1} : Vector2{Between(-8, 8), Between(-8, 8)};
        for (Engine::Material* material : materials[pass]) {
            material->SetTextureOffset(Engine::Material::kMainTexture, offset);
            material->SetTextureScale(Engine::Material::kMainTexture, scale);
        }
        Engine::DrawGeometry geometry;
        const int shape = Below(3);
        AddShape(shape, geometry, {Below(2) ? uint8_t{255} : Byte(), Byte(), Byte(), alphas[Below(5)]}, Below(5) == 0);
        Engine::PixelRect scissor{0, 0, kWidth, kHeight};
        if (Below(3) == 0) scissor = {Below(kWidth), Below(kHeight), Below(kWidth), Below(kHeight)};
        host->Draw().DrawPixels(*runs, geometry, materials[pass][0], 0, &scissor, picture);
        host->Draw().DrawPixels(*walk, geometry, materials[pass][1], 0, &scissor, picture);
        if (std::memcmp(runs->Data(), walk->Data(), sizeof(Color32) * kWidth * kHeight) != 0 && ++differing < 4)
            ADD_FAILURE() << "draw " << draw << ": shape " << shape << ", picture "
                          << (picture ? picture->Width() : 0) << " x " << (picture ? picture->Height() : 0);
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
