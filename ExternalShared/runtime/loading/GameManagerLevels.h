#pragma once

#include <optional>
#include <string>
#include <vector>

// The level half of the game-time and level service: the one entry for scene changes. Each
// load raises the level-load-started event (non-persistent frame jobs are cancelled first),
// records the request and starts the scene-change routine on the routine host. The routine
// itself drops a request made while a change runs, after the event and the record.
class GameManagerLevels {
public:
    static void LoadLevel(int id);
    static void LoadLevel(const std::string& name);
    static void LoadLevel(const std::vector<int>& ids);
    static void LoadLevel(const std::vector<std::string>& names);

    // Record the request and start the change, without the event.
    static void LoadWithID(int id);
    static void LoadWithName(const std::string& name);
    static void LoadWithIDs(const std::vector<int>& ids);
    static void LoadWithNames(const std::vector<std::string>& names);

    // The last several-scene request again, else the active scene by name.
    static void ReloadLevel();

    // The request record: a single target by name (id -1) or by id (no name), or several.
    static const std::optional<std::string>& NextScene();
    static int NextSceneID();
    static const std::optional<std::vector<std::string>>& NextScenes();
    static const std::optional<std::vector<int>>& NextScenesID();
    static bool IsMultiple();
};
