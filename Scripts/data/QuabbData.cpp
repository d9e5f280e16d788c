/*
 * Fills, repairs and labels the player's record. OnCreateNew gives a new record its starting
 * values, while OnReBuild passes one from outside through Sanitize before its user id goes to the
 * framework. Sanitize checks the picture choices against the tables held by Images, so its result
 * depends on what those tables contain at that moment. NewUserId and IsUserId agree on one text
 * form, so an id made here is kept by the next rebuild.
 */
#include "Scripts/data/QuabbData.h"

#include "ExternalShared/runtime/startup/Global.h"
#include "Scripts/pictures/Images.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace Quabb {

namespace {

float Volume(float value, float fallback) {
    // std::clamp would hand a NaN back unchanged, because comparisons with NaN are false, so this
    // test has to come first. Infinities also take the fallback, not the nearest bound.
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

// An index from outside stays only when its table has that entry; without a table it is the
// default, since nothing could have been chosen from it.
template <class List> int TableIndex(int index, const List& table, int fallback) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return fallback;
    return index;
}

int AccessoryIndex(int index) {
    if (index == -1) return -1;
    const Images& images = Images::Instance();
    // An accessory stays only when the callback is set and answers true for it; otherwise the
    // choice falls back to -1, the value a new record starts with.
    if (index < 0 || !images.AccessoryNeedsHair || !images.AccessoryNeedsHair(index)) return -1;
    return index;
}

// One entry per map id, the first one's place kept with the best score and stars of all.
void MergeRepeatedLevels(std::vector<QuabbLevel>& levels) {
    std::unordered_map<int, std::size_t> firstOf;
    firstOf.reserve(levels.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const QuabbLevel level = levels[i];
        auto [found, added] = firstOf.try_emplace(level.ID, kept);
        if (added) {
            // The list is compacted in place: kept never passes i, so no unread entry is
            // overwritten. Ids 5, 7, 5 with scores 10, 20, 30 end as 5 with 30 and 7 with 20.
            levels[kept++] = level;
        } else {
            QuabbLevel& first = levels[found->second];
            first.Score = std::max(first.Score, level.Score);
            first.Stars = std::max(first.Stars, level.Stars);
        }
    }
    levels.resize(kept);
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
    const Images& images = Images::Instance();
    HairIndex = TableIndex(HairIndex, images.QuabbTextures, 0);
    BodyIndex = TableIndex(BodyIndex, images.QuabbTextures, 0);
    BackgroundTextureIndex = TableIndex(BackgroundTextureIndex, images.IngameBackgroundTextures, 0);
    AccessoriesIndex = AccessoryIndex(AccessoriesIndex);
    EndlessBestScore = std::max(EndlessBestScore, 0);
    if (CompletedLevels) {
        for (QuabbLevel& level : *CompletedLevels) {
            level.Stars = std::clamp(level.Stars, 1, 3);
            level.Score = std::max(level.Score, 0);
        }
        MergeRepeatedLevels(*CompletedLevels);
    }
    if (!IsUserId(UserID)) UserID = NewUserId();
}

std::string QuabbData::NewUserId() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // i counts digits, not characters: hyphens put before digits 8, 12, 16 and 20 land at text
        // positions 8, 13, 18 and 23, where IsUserId expects them, and 32 digits plus 4 hyphens
        // give its length of 36.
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
