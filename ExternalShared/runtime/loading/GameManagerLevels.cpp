/*
 * Records what scene or scenes were asked for and starts the matching loading routine on the
 * shared routine host. A LoadLevel call raises the start event and then goes through the LoadWith
 * function of the same argument type, which updates the record before it starts the routine.
 * ReloadLevel reads that record back to repeat a request for several scenes.
 */
#include "ExternalShared/runtime/loading/GameManagerLevels.h"

#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"

#include <utility>

namespace {

// isMultiple tells which half of the record is current, because a load leaves the other half
// untouched: ids {3, 4} followed by id 7 gives nextSceneID 7 and isMultiple false, with {3, 4}
// still in nextScenesID.
struct RequestState {
    std::optional<std::string> nextScene;
    int nextSceneID = -1;
    std::optional<std::vector<std::string>> nextScenes;
    std::optional<std::vector<int>> nextScenesID;
    bool isMultiple = false;
};

RequestState& State() { return FrameworkStatics::StateOf<GameManagerLevels, RequestState>(); }

// The frame-job scheduler subscribes its cancellation of non-persistent jobs from its first
// use; nothing here cancels on its behalf.
void LevelLoadStarted() { GameManager::OnLevelLoadStarted().Invoke(); }

// Runs on the shared handler, not on an object of the scene that is about to be unloaded.
void StartChange(Engine::Routine change) { CoroutineHandler::Instance()->StartRoutine(std::move(change)); }

} // namespace

void GameManagerLevels::LoadLevel(int id) {
    // Raised before LoadWithID touches the record, so a handler run by this call still reads the
    // previous request.
    LevelLoadStarted();
    LoadWithID(id);
}

void GameManagerLevels::LoadLevel(const std::string& name) {
    LevelLoadStarted();
    LoadWithName(name);
}

void GameManagerLevels::LoadLevel(const std::vector<int>& ids) {
    LevelLoadStarted();
    LoadWithIDs(ids);
}

void GameManagerLevels::LoadLevel(const std::vector<std::string>& names) {
    LevelLoadStarted();
    LoadWithNames(names);
}

void GameManagerLevels::LoadWithID(int id) {
    RequestState& state = State();
    state.nextScene.reset();
    state.nextSceneID = id;
    state.isMultiple = false;
    StartChange(LoadingHandler::LoadingCoroutine(id));
}

void GameManagerLevels::LoadWithName(const std::string& name) {
    RequestState& state = State();
    // The name and the id exclude each other: -1 marks a request by name, and an empty nextScene
    // marks one by id.
    state.nextSceneID = -1;
    state.nextScene = name;
    state.isMultiple = false;
    StartChange(LoadingHandler::LoadingCoroutine(name));
}

void GameManagerLevels::LoadWithIDs(const std::vector<int>& ids) {
    RequestState& state = State();
    // Clearing the names matters to ReloadLevel, which prefers them whenever they are present and
    // would otherwise repeat an older request.
    state.nextScenes.reset();
    state.nextScenesID = ids;
    state.isMultiple = true;
    StartChange(LoadingHandler::LoadingCoroutine(ids));
}

void GameManagerLevels::LoadWithNames(const std::vector<std::string>& names) {
    RequestState& state = State();
    state.nextScenesID.reset();
    state.nextScenes = names;
    state.isMultiple = true;
    StartChange(LoadingHandler::LoadingCoroutine(names));
}

void GameManagerLevels::ReloadLevel() {
    const RequestState& state = State();
    if (state.isMultiple) {
        // Copies: the load rewrites the record it reads from.
        if (state.nextScenes) {
            LoadLevel(std::vector<std::string>(*state.nextScenes));
        } else {
            LoadLevel(state.nextScenesID.value_or(std::vector<int>{}));
        }
        return;
    }
    // A single scene is reloaded by the active scene's name, not from the record, so after a load
    // by id the reload turns the record into a request by name with id -1.
    LoadLevel(std::string(Engine::Scenes::Active().Name()));
}

const std::optional<std::string>& GameManagerLevels::NextScene() { return State().nextScene; }
int GameManagerLevels::NextSceneID() { return State().nextSceneID; }
const std::optional<std::vector<std::string>>& GameManagerLevels::NextScenes() { return State().nextScenes; }
const std::optional<std::vector<int>>& GameManagerLevels::NextScenesID() { return State().nextScenesID; }
bool GameManagerLevels::IsMultiple() { return State().isMultiple; }
