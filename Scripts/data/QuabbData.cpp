#include "Scripts/data/QuabbData.h"

#include "ExternalShared/runtime/startup/Global.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Quabb {

namespace {

float Volume(float value, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void QuabbData::OnCreateNew() {
    Version = 0;
    UserID = NewUserId();
    DifficultyBalancer = 100;
    HairIndex = 0;
    BodyIndex = 0;
    AccessoriesIndex = -1;
    Sound = 1.0f;
    Music = 0.5f;
    BackgroundTextureIndex = 0;
    CompletedLevels = std::vector<QuabbLevel>{};
}

void QuabbData::OnReBuild() {
    Sanitize();
    Global::UserId(UserID);
    Version = 0;
}

void QuabbData::Sanitize() {
    Sound = Volume(Sound, 1.0f);
    Music = Volume(Music, 0.5f);
    DifficultyBalancer = std::clamp(DifficultyBalancer, 0, 100);
    HairIndex = std::max(HairIndex, 0);
    BodyIndex = std::max(BodyIndex, 0);
    BackgroundTextureIndex = std::max(BackgroundTextureIndex, 0);
    AccessoriesIndex = std::max(AccessoriesIndex, -1);
    EndlessBestScore = std::max(EndlessBestScore, 0);
    if (CompletedLevels) {
        for (QuabbLevel& level : *CompletedLevels) {
            level.Stars = std::clamp(level.Stars, 1, 3);
            level.Score = std::max(level.Score, 0);
        }
    }
    if (!IsUserId(UserID)) UserID = NewUserId();
}

std::string QuabbData::NewUserId() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += digits[generator() & 15];
    }
    return id;
}

bool QuabbData::IsUserId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace Quabb
