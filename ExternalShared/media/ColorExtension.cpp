/*
 * Makes, converts and blends colours. Channels are floats with 1 as full strength, so the
 * conversions to and from integer channels scale by 255 and clamp what lies outside the range.
 */
#include "ExternalShared/media/ColorExtension.h"

#include "Engine/core/Random.h"
#include "Engine/render/Texture.h"

#include <algorithm>
#include <cmath>

Engine::Texture* ColorExtension::CreateImage(Engine::Color color, int width, int height) {
    Engine::Texture* texture = Engine::Texture::Create(width, height);
    texture->Fill(Engine::ToColor32(color));
    texture->Apply();
    return texture;
}

Engine::Color ColorExtension::Random() {
    // Takes three values from the shared random source, in the order red, green, blue.
    // RandomWithAlpha takes a fourth, so swapping one for the other shifts every later draw.
    const float r = Engine::Random::Value();
    const float g = Engine::Random::Value();
    const float b = Engine::Random::Value();
    return {r, g, b, 1.0f};
}

Engine::Color ColorExtension::RandomWithAlpha() {
    const float r = Engine::Random::Value();
    const float g = Engine::Random::Value();
    const float b = Engine::Random::Value();
    const float a = Engine::Random::Value();
    return {r, g, b, a};
}

std::string ColorExtension::ToHex(Engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const float channels[3] = {color.r, color.g, color.b};
    std::string text(6, '0');
    for (int i = 0; i < 3; ++i) {
        // NaN counts as 0.
        const float unit = channels[i] > 0.0f ? std::min(channels[i], 1.0f) : 0.0f;
        // A channel of 0.5 gives 127.5, rounded to 128, whose upper and lower four bits are
        // written as "80".
        const int value = static_cast<int>(std::lround(unit * 255.0f));
        text[static_cast<std::size_t>(2 * i)] = kDigits[value >> 4];
        text[static_cast<std::size_t>(2 * i + 1)] = kDigits[value & 15];
    }
    return text;
}

Engine::Color ColorExtension::FromArgb(int a, int r, int g, int b) {
    const auto unit = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
    return {unit(r), unit(g), unit(b), unit(a)};
}

Engine::Color ColorExtension::LerpThroughWhite(Engine::Color a, Engine::Color b, float t) {
    // At t = 0.25 the blend is halfway from a to white, at 0.75 halfway from white to b. At
    // exactly 0.5 the second branch starts at white, where the first one ends.
    if (t < 0.5f) return Engine::Color::Lerp(a, Engine::Color::White(), 2.0f * t);
    return Engine::Color::Lerp(Engine::Color::White(), b, 2.0f * t - 1.0f);
}
