/*
 * Builds a small game whose parts write a line to one shared journal as they are reached, so a
 * test can check the order of a scene change. LoadingTest registers the scenes and listeners, a
 * test sets its switches and requests a level, and RunChange steps frames until loading ends. The
 * loading panel spends frames on its fades, and the probes finish their preload at once or later.
 * Switches are read while a scene is built, so they must be set before that scene loads.
 */
#pragma once

#include "support/TempFolder.h"

// Scene-change tests: the game's scene table on a fresh engine, a scripted loading panel,
// preloadable components, scene singletons and data singletons that all write into one
// journal, and a held storage object whose save is journalled too.

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/Paths.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/loading/GameManagerLevels.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace LoadingTests {

// A static inside an inline function, so the program shares one journal. It survives from test to
// test, which is why SetUp clears it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(const std::string& line) { Journal().push_back(line); }

// Marks a line with the current frame number, so tests can tell whether two events fell in the
// same frame.
inline std::string Frame() { return "@" + std::to_string(Engine::Host::Current().FrameCount()); }

inline std::string Loading() { return LoadingHandler::IsLoading() ? " loading" : " idle"; }

// The loading panel: Initialize and OnFinish each take `fadeFrames` frames.
class ScriptedPanel : public Engine::Behaviour, public ILoadingGUI {
public:
    int fadeFrames = 2;
    // Runs once the fade-in of Initialize is over.
    std::function<void()> afterFadeIn;

    // The hook runs after the last fade frame but before this routine ends, so whoever awaits
    // Initialize is still waiting at that point.
    Engine::Routine Initialize() override {
        co_await Fade("initialize");
        if (afterFadeIn) afterFadeIn();
    }
    Engine::Routine OnFinish() override { return Fade("finish"); }
    void OnProgressChanged(float progress, const std::string& name) override {
        std::ostringstream line;
        line << "progress " << progress << " " << name;
        Note(line.str());
    }

private:
    // The text is taken by value because the coroutine outlives the call: a reference could dangle
    // once the fade is suspended.
    Engine::Routine Fade(std::string what) {
        Note("panel " + what + Loading());
        // With fadeFrames at 0 the fade never waits, and both notes fall in the same frame.
        for (int i = 0; i < fadeFrames; ++i)
            co_await Engine::NextFrame{};
        Note("panel " + what + " done" + Loading());
    }
};

// Completes at once when `immediate`, else when the test calls Complete.
class PreloadProbe : public Engine::Behaviour, public IPreload {
public:
    std::string label;
    bool immediate = true;
    // Holds the finish callback while a delayed preload is open.
    Callback pending;
    // Runs when its preload starts.
    std::function<void()> hook;

    void Preload() override { Note("sync preload " + label); }
    void AsyncPreload(Callback onfinish) override {
        // Noted before the hook and the callback, so anything those two write comes later in the
        // journal.
        Note("preload " + label);
        if (hook) hook();
        if (immediate) {
            onfinish();
        } else {
            pending = std::move(onfinish);
        }
    }
    std::string Name() override { return label; }
    // The member is emptied before the callback runs, so a callback that starts another preload
    // can store a new one without losing it.
    void Complete() { std::exchange(pending, nullptr)(); }
};

class SingletonProbe : public Engine::Behaviour, public ISingleton {
public:
    std::string label;
    void PreWarm() override { Note("prewarm " + label); }
};

// A data singleton that completes at once, or after `frames` frames through the host.
class DataProbe : public IPreloadSingleton {
public:
    DataProbe(std::string label, int frames = 0) : label_(std::move(label)), frames_(frames) {}
    void Preload() override {}
    void AsyncPreload(Callback onfinish) override {
        Note("singleton " + label_ + " " + Frame());
        if (frames_ == 0) {
            onfinish();
            return;
        }
        // Kept for Tick, which counts down from frames_ and makes the call when it reaches zero.
        pending_ = std::move(onfinish);
        remaining_ = frames_;
    }
    std::string Name() override { return label_; }
    // Called once per frame by the fixture.
    void Tick() {
        // The counter moves only while a callback is pending. With 2 frames the first Tick leaves
        // 1, and the second reaches 0 and completes.
        if (pending_ && --remaining_ == 0) std::exchange(pending_, nullptr)();
    }

private:
    std::string label_;
    int frames_;
    int remaining_ = 0;
    Callback pending_;
};

class SaveProbe : public IOnSave {
public:
    int Value = 0;
    void OnSave() override { Note("storage saved"); }
};

// Tests change the public-looking switches below between SetUp and the load; the scene builders
// read them through the captured fixture.
class LoadingTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        Journal().clear();
        folder_.emplace("loading-test");
        // Saved data goes to a temporary folder, so a test neither reads nor changes files kept
        // elsewhere.
        Engine::Paths::SetPersistentDataPath(folder_->Path());

        // The position is the build index: Logo is 1, Loading 2, MainMenu 4 and GameScene 5. The
        // handler is given the same list in the same order, so that names and indices agree.
        Engine::Scenes::SetBuildTable({"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
        LoadingHandler::SetScenes(
            std::vector<std::string>{"Startup", "Logo", "Loading", "Intro", "MainMenu", "GameScene"});
        Engine::Scenes::Register("Loading", [this] {
            if (!withPanel) return;
            panel = Engine::SceneObject::Create("LoadingGUI")->AddComponent<ScriptedPanel>();
            // The hook is copied when the scene is built; setting panelAfterFadeIn after that does
            // not reach this panel.
            panel->afterFadeIn = panelAfterFadeIn;
            // A second root beside the panel, so tests can see what becomes of other objects in
            // the loading scene.
            Engine::SceneObject::Create("Carried over");
            if (!withOverlayParts) return;
            Engine::SceneObject* overlay = Engine::SceneObject::Create("Overlay");
            overlay->AddComponent<PreloadProbe>()->label = "overlay";
            overlay->AddComponent<SingletonProbe>()->label = "overlay singleton";
        });
        Engine::Scenes::Register("Logo", [] { Engine::SceneObject::Create("Logo"); });
        Engine::Scenes::Register("MainMenu", [this] { BuildMenu(); });
        Engine::Scenes::Register("GameScene", [] { Engine::SceneObject::Create("Game"); });
        // The listeners turn each stage of a change into a journal line; those that receive a
        // scene index append it.
        GameManager::OnLevelLoadStarted().Add([] { Note("level load started"); });
        GameManager::OnBeforeLevelLoaded().Add([] { Note("before level loaded"); });
        GameManager::OnSceneActivatedListeners().Add(
            [](int index) { Note("activated " + std::to_string(index)); });
        GameManager::OnSceneLoadedListeners().Add([](int index) { Note("loaded " + std::to_string(index)); });
        GameManager::OnSceneUnloadedListeners().Add(
            [](int index) { Note("unloaded " + std::to_string(index)); });
    }

    void TearDown() override {
        // The base is torn down first, while the registered types and the data path are still in
        // place. The folder is released last, after the path no longer points to it.
        FreshRuntimeTest::TearDown();
        Engine::Reflect::Registry::ResetForTests();
        Engine::Paths::ResetForTests();
        folder_.reset();
    }

    // The menu: two preloadable components (one inactive, in a child), a scene singleton on an
    // inactive object, and one more preloadable root.
    void BuildMenu() {
        Engine::SceneObject* root = Engine::SceneObject::Create("Menu");
        auto* first = root->AddComponent<PreloadProbe>();
        first->label = "menu";
        Engine::SceneObject* child = Engine::SceneObject::Create("Hidden", root->GetTransform());
        // The child is inactive before its components are added, so they never start out on an
        // active object.
        child->SetActive(false);
        auto* second = child->AddComponent<PreloadProbe>();
        second->label = "hidden";
        child->AddComponent<SingletonProbe>()->label = "menu singleton";
        auto* third = Engine::SceneObject::Create("Shop")->AddComponent<PreloadProbe>();
        third->label = "shop";
        // The newest build only: probes of an earlier instance are gone with it.
        menuPreloads = {first, second, third};
        for (PreloadProbe* probe : menuPreloads)
            probe->immediate = menuPreloadsImmediate;
        // Just the first probe gets the hook, so it runs once per menu build that is preloaded.
        first->hook = preloadHook;
    }

    // Puts an object into storage whose save shows up in the journal. Its type is registered with
    // reflection before it is handed over.
    void HoldStorageObject() {
        Engine::Reflect::Registry::RegisterModule("LoadingTestTypes", [](Engine::Reflect::ModuleBuilder& m) {
            m.Class<SaveProbe>("SaveProbe", "LoadingTests").Field("Value", &SaveProbe::Value);
        });
        StorageManager::Set<SaveProbe>(std::make_shared<SaveProbe>(), false);
    }

    // Loads through the engine and not through GameManager, then drops the journal, so a test sees
    // the lines of its own change alone.
    void StartAt(int buildIndex) {
        Engine::Scenes::Load(buildIndex);
        Steps(2);
        Journal().clear();
    }

    // Frames until the change ends; -1 when it has not ended within `limit` frames.
    int RunChange(int limit = 60) {
        for (int frame = 1; frame <= limit; ++frame) {
            // The step comes before the ticks, so a data probe started in this step is already
            // ticked in this frame; one with 1 frame completes at its end. Loading is checked
            // last, so at least one frame runs.
            host->Step(0.25f);
            for (DataProbe* probe : dataProbes)
                probe->Tick();
            if (!LoadingHandler::IsLoading()) return frame;
        }
        return -1;
    }

    std::shared_ptr<DataProbe> AddDataProbe(std::string label, int frames = 0) {
        auto probe = std::make_shared<DataProbe>(std::move(label), frames);
        // The list does not own the probe: the caller must hold the returned pointer for as long
        // as RunChange is used.
        dataProbes.push_back(probe.get());
        return probe;
    }

    // Returns a filtered copy and leaves the journal as it is; a line is dropped if the prefix
    // stands at its very start.
    static std::vector<std::string> Without(const std::string& prefix) {
        std::vector<std::string> kept;
        for (const std::string& line : Journal())
            if (line.rfind(prefix, 0) != 0) kept.push_back(line);
        return kept;
    }
    // Gives the first match, so a line that was noted twice is reported at its earlier place, and
    // -1 if there is none.
    static int IndexOf(const std::string& line) {
        for (std::size_t i = 0; i < Journal().size(); ++i)
            if (Journal()[i] == line) return static_cast<int>(i);
        return -1;
    }

    bool withPanel = true;
    std::function<void()> panelAfterFadeIn;
    // The overlay also carries a preloadable component and a scene singleton of its own.
    bool withOverlayParts = false;
    bool menuPreloadsImmediate = true;
    std::function<void()> preloadHook;
    // Null until a loading scene with a panel has been built, then the newest panel; it is not
    // reset when that scene goes away.
    ScriptedPanel* panel = nullptr;
    // The preloadable components of the newest menu.
    std::vector<PreloadProbe*> menuPreloads;
    std::vector<DataProbe*> dataProbes;

private:
    // Optional so that the folder can be created in SetUp and released at a chosen point of
    // TearDown.
    std::optional<TestSupport::TempFolder> folder_;
};

} // namespace LoadingTests
