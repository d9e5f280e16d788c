#pragma once

// Shared by the engine host's tests: a fresh host per test and a behaviour that writes each
// callback it receives into a journal.

#include "Engine/core/Log.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Layers.h"
#include "Engine/objects/SceneObject.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HostTests {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Behaviour {
public:
    Recorder(std::string tag, Journal* journal) : tag_(std::move(tag)), journal_(journal) {}

    std::string tag_;
    Journal* journal_;
    bool recordFrames = true; // per-frame calls can be left out of the journal
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable,
        onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Frame("Update", onUpdate); }
    void LateUpdate() override { Frame("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Frame("FixedUpdate", onFixedUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume", nullptr); }
    void OnApplicationQuit() override { Note("Quit", nullptr); }
    void OnEnterView() override { Note("Visible", nullptr); }
    void OnLeaveView() override { Note("Invisible", nullptr); }

private:
    void Note(const char* what, const std::function<void(Recorder&)>& hook) {
        journal_->push_back(tag_ + ":" + what);
        if (hook) hook(*this);
    }
    void Frame(const char* what, const std::function<void(Recorder&)>& hook) {
        if (recordFrames) journal_->push_back(tag_ + ":" + what);
        if (hook) hook(*this);
    }
};

// A fresh host and a quiet, captured log for every test.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::CaptureLog();
        host = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        host.reset();
        Engine::Log::ResetForTests();
    }

    // Ends this game and starts the next one, which begins with nothing the last one set.
    void NewHost() {
        host.reset();
        host = std::make_unique<Engine::Host>();
    }

    Recorder* AddRecorder(Engine::SceneObject& object, std::string tag) {
        return object.AddComponent<Recorder>(std::move(tag), &journal);
    }
    // The journal lines since the last call.
    Journal Take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    std::unique_ptr<Engine::Host> host;
    Journal journal;
};

} // namespace HostTests
