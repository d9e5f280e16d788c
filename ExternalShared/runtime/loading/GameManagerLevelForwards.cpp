// GameManager's level operations live with the scene-change driver; the time-scale service
// only forwards to them, so its own file needs nothing of the loading scene.
#include "ExternalShared/runtime/loading/GameManagerLevels.h"
#include "ExternalShared/runtime/routines/GameManager.h"

// The LoadLevel overloads raise the level-load-started event before they record the request and
// start the change.
void GameManager::LoadLevel(int id) { GameManagerLevels::LoadLevel(id); }
void GameManager::LoadLevel(const std::string& name) { GameManagerLevels::LoadLevel(name); }
void GameManager::LoadLevel(const std::vector<int>& ids) { GameManagerLevels::LoadLevel(ids); }
void GameManager::LoadLevel(const std::vector<std::string>& names) { GameManagerLevels::LoadLevel(names); }
// The LoadWith forms record and start the change in the same way but raise no event, so listeners
// that prepare for a level load are not told.
void GameManager::LoadWithID(int id) { GameManagerLevels::LoadWithID(id); }
void GameManager::LoadWithName(const std::string& name) { GameManagerLevels::LoadWithName(name); }
void GameManager::LoadWithIDs(const std::vector<int>& ids) { GameManagerLevels::LoadWithIDs(ids); }
void GameManager::LoadWithNames(const std::vector<std::string>& names) { GameManagerLevels::LoadWithNames(names); }
void GameManager::ReloadLevel() { GameManagerLevels::ReloadLevel(); }
// These getters return references into the live request record, not copies. A later load rewrites
// what they refer to, so copy the value if it must outlast the next request.
const std::optional<std::string>& GameManager::NextScene() { return GameManagerLevels::NextScene(); }
int GameManager::NextSceneID() { return GameManagerLevels::NextSceneID(); }
const std::optional<std::vector<std::string>>& GameManager::NextScenes() { return GameManagerLevels::NextScenes(); }
const std::optional<std::vector<int>>& GameManager::NextScenesID() { return GameManagerLevels::NextScenesID(); }
bool GameManager::IsMultiple() { return GameManagerLevels::IsMultiple(); }
