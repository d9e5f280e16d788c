#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/AntiRepeatRandom.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/pools/ObjectPools.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/PlatformTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Quabb {

class Platform;

// Lays the platforms of an endless run out ahead of the character, from one pool of platform
// objects per kind, opening one more kind every NewPlatformTypeAfterX units of distance, and
// hands platforms left far behind back to their pools. The pools live as long as the
// generator, so a restart reuses the objects of the last run.
class EndlessMapGenerator : public VexoSingleton<EndlessMapGenerator>,
                            public IOnPlayerPositionChangedListener,
                            public IOnCurrentPlatformIndexChangedListener {
public:
    static constexpr std::string_view TypeName = "EndlessMapGenerator";
    static constexpr std::string_view TemplatePath = "Other/EndlessGenerator";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    // The start platform's middle pieces.
    static constexpr int StartPlatformSize = 3;
    // Room the platform list gets at each start: a run keeps every platform it placed in the
    // list, and this covers some 8,000 units (about half an hour) before the list grows.
    static constexpr int RunListRoom = 1024;

    // ---- set in the template
    Engine::Ref<Engine::SceneObject> StartPlatformTemplate;
    // In the order their kinds open; each carries a Platform whose kind keys its pool.
    std::vector<Engine::Ref<Engine::SceneObject>> PlatformTemplates;
    int NewPlatformTypeAfterX = 100;
    int StartPlatformTypeCount = 1;
    float RangeToCheckAhead = 25.0f;
    // Gap, height step and size (middle pieces) ranges, lowest in x, highest in y.
    Engine::Vector2 MinMaxXRange = Engine::Vector2(2.0f, 4.0f);
    Engine::Vector2 MinMaxYRange = Engine::Vector2(-1.0f, 1.0f);
    Engine::Vector2 MinMaxSize = Engine::Vector2(2.0f, 5.0f);

    Engine::FreshOnCopy<std::optional<AntiRepeatRandom>> antiRepeatRandom;
    Engine::FreshOnCopy<Engine::Ref<Engine::SceneObject>> StartGO;
    Engine::FreshOnCopy<int> platformIndex;
    Engine::FreshOnCopy<Engine::Ref<Platform>> lastPlacedPlatform;

    EndlessMapGenerator() = default;
    // A copy takes the template values; pools and the run start empty.
    EndlessMapGenerator(const EndlessMapGenerator&) = default;

    // Puts the run back to its start platform (each spawn at the start).
    void StartNewMap();
    // Adds at most one platform ahead of `playerPosition`, then recycles the platforms far
    // behind it.
    void GeneratePlatforms(const Engine::Vector3& playerPosition);
    // Opens every template up to index i that is not open yet.
    void IncreasePool(int i);
    // A platform object of the next kind the bag draws, taken from its pool and activated;
    // none when no kind is open.
    Engine::SceneObject* PopulateNewElement();
    // Deactivates the platform and keeps it in the pool of its kind.
    void ReusePlatform(Engine::SceneObject& platformObject);

    // What is wrong with the template values (empty when nothing); the generator works around
    // each problem as the text says.
    std::vector<std::string> TemplateProblems() const;

    // The number of kinds open in this run, and of pools made since the generator exists.
    int OpenPoolCount() const { return static_cast<int>(openPools_.size()); }
    int PoolCount() const { return static_cast<int>(pools_.size()); }
    // The kind of open pool i (in opening order).
    PlatformTypes OpenKind(int i) const;
    // Platforms waiting in the pool of `kind` (0 when it has none).
    int PooledCount(PlatformTypes kind) const;
    // How often the shuffle bag was built.
    int BagBuilds() const { return bagBuilds_; }

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnCurrentPlatformIndexChanged(int index) override;
    // Listens to the character from here until it is destroyed.
    void OnSingletonInitComplete() override;

protected:
    void OnDestroy() override;

private:
    using Pool = ObjectPool<Engine::Ref<Engine::SceneObject>>;
    struct KindPool {
        PlatformTypes kind;
        std::unique_ptr<Pool> pool;
    };

    // The template values as the generator uses them, worked out once per run.
    void Validate();
    KindPool* PoolOf(PlatformTypes kind);
    void RebuildBag();
    void PlaceAfter(Platform& platform, Platform& previous);
    void RecycleBehind(const Engine::Vector3& playerPosition);
    Platform* PlaceStartPlatform();

    Engine::FreshOnCopy<std::vector<KindPool>> pools_;
    Engine::FreshOnCopy<std::vector<Pool*>> openPools_;
    Engine::FreshOnCopy<std::vector<PlatformTypes>> usableKinds_;
    Engine::FreshOnCopy<int> nextTemplate_;
    Engine::FreshOnCopy<int, 1> startKinds_;
    Engine::FreshOnCopy<int> openEvery_;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 25>> range_;
    Engine::FreshOnCopy<int> gapMin_;
    Engine::FreshOnCopy<int> gapMax_;
    Engine::FreshOnCopy<int> stepMin_;
    Engine::FreshOnCopy<int> stepMax_;
    Engine::FreshOnCopy<int, 1> sizeMin_;
    Engine::FreshOnCopy<int, 1> sizeMax_;
    Engine::FreshOnCopy<int> characterIndex_;
    Engine::FreshOnCopy<int> recycleCursor_;
    Engine::FreshOnCopy<int> bagBuilds_;
    Engine::FreshOnCopy<bool> problemsLogged_;
    Engine::FreshOnCopy<bool> listening_;
};

} // namespace Quabb
