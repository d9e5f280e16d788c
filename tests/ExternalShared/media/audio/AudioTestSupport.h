#pragma once

// A fresh host, framework and resources per test, a slow output rate (8 frames a second, so a
// step of 0.125 s mixes one frame), small clips and a sound table built in code.

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/audio/SoundSystem.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "support/WavBytes.h"

#include <memory>
#include <string>
#include <vector>

namespace AudioTests {

inline constexpr float kStep = 0.125f;

class AudioTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        host->Sound().SetOutputRate(8);
        Clip("Sounds/short.wav", 4); // half a second
        Clip("Sounds/long.wav", 80); // ten seconds
        for (int i = 0; i < 3; ++i)
            Clip("Sounds/c" + std::to_string(i) + ".wav", 8 + i);
    }

    static void Clip(const std::string& path, int frames) {
        Engine::Resources::AddForTests(
            path,
            TestSupport::WavFile(1, 1, 8, 16, TestSupport::Pcm16(std::vector<std::int16_t>(frames, 8192))));
    }

    static AudioItem Item(std::string name, std::vector<std::string> clips = {"Sounds/long.wav"},
                          SoundType type = SoundType::SoundEffect) {
        AudioItem item;
        item.Name = std::move(name);
        item.Type = type;
        for (std::string& clip : clips)
            item.AudioClips.bundleObjects.push_back({std::move(clip), 0});
        item.IsCollection = item.AudioClips.Length() > 1;
        return item;
    }

    static AudioManager& Table(std::vector<AudioItem> items) {
        auto manager = std::make_unique<AudioManager>();
        manager->AudioItems = std::move(items);
        AudioManager& ref = *manager;
        AudioManager::SetInstanceFromBundle(std::move(manager));
        return ref;
    }

    static Engine::SoundSource& Engine(const AudioPlayHandle& handle) { return *handle.Get()->source.Get(); }

    void Steps(int count) { FreshRuntimeTest::Steps(count, kStep); }
};

} // namespace AudioTests
