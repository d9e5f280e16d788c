#pragma once

#include "ExternalShared/serialization/storage/StorageHooks.h"

#include <optional>
#include <string>
#include <vector>

namespace Quabb {

// One completed story map with its best result.
struct QuabbLevel {
    int ID = 0;
    int Score = 0;
    int Stars = 0;
};

// The player's saved record, stored as engine JSON with one-letter keys (a, b, c, d, f, g, i,
// j, k, l, m, n, o, p). Its accessors are plain reads and stores; the rules live in
// QuabbDataController.
class QuabbData : public IOnCreateNew, public IOnReBuild, public ITarvoJsonSerializable {
public:
    static constexpr int V_CURRENT = 0;

    // None in a hand-made or old record; a list once a map has been completed.
    std::optional<std::vector<QuabbLevel>> CompletedLevels;
    int HairIndex = 0;
    int BodyIndex = 0;
    int BackgroundTextureIndex = 0;
    float Sound = 1.0f;
    float Music = 0.5f;
    std::string UserID;
    int EndlessBestScore = 0;
    int Version = 0;
    bool NeedPushEndlessScore = false;
    int DifficultyBalancer = 100;
    int TutorialsSeen = 0;
    int AccessoriesIndex = -1;
    std::optional<std::string> CloudID;

    void OnCreateNew() override;
    // Brings values from outside (a stored file, a cloud copy) into range, then hands the
    // user id to the framework and resets the version.
    void OnReBuild() override;

    // Volumes 0..1, balancer 0..100, cosmetic choices inside their picture tables (their
    // defaults otherwise, also while a table is empty), stars 1..3, one completed entry per map
    // id (the best score and stars of its repeats), and a user id in the 8-4-4-4-12 hexadecimal
    // form (a new one otherwise). Entries of maps the manifest does not list are kept, so a
    // later manifest still finds them; the controller does not count them.
    void Sanitize();

    static std::string NewUserId();
    static bool IsUserId(const std::string& text);
};

} // namespace Quabb
