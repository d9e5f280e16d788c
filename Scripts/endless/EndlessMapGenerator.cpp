/*
 * Places platforms ahead of the character and returns those behind to one pool per kind, driven by
 * two events. StartNewMap begins each run, and until it has run, position events place nothing: it
 * works out the template values, empties the platform list shared through MapController, opens the
 * first kinds and places the start platform. Each position event then opens kinds by distance,
 * extends the row from lastPlacedPlatform and recycles list entries before characterIndex_, which
 * the platform index event sets. openPools_ and the bag belong to the current run, while pools_
 * outlives it.
 */
#include "Scripts/endless/EndlessMapGenerator.h"

#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/MapController.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/platforms/PlatformParticleController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Quabb {

namespace {

// Ranges beyond this many units are no layout anyone plays; the bound keeps the integer draws
// far from overflow.
constexpr int kRangeLimit = 10000;

// Gives null both for a dead reference and for an object without a Platform, so callers treat the
// two cases alike.
const Platform* PlatformOf(const Engine::Ref<Engine::SceneObject>& object) {
    const Engine::SceneObject* live = object.Get();
    return live != nullptr ? live->GetComponent<Platform>() : nullptr;
}

std::string KindName(PlatformTypes kind) { return std::to_string(static_cast<int>(kind)); }

// A random integer from lo to hi, both included.
int DrawBetween(int lo, int hi) { return Engine::Random::Range(lo, hi + 1); }

} // namespace

void EndlessMapGenerator::OnSingletonInitComplete() {
    VexoSingleton::OnSingletonInitComplete();
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    listening_ = true;
}

void EndlessMapGenerator::OnDestroy() {
    // An instance whose initialisation never completed has registered nothing, so there is nothing
    // to remove.
    if (listening_) {
        EventQueue::OnPlayerPositionChangedListeners().Remove(this);
        EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
        listening_ = false;
    }
    VexoSingleton::OnDestroy();
}

// ---- template values

std::vector<std::string> EndlessMapGenerator::TemplateProblems() const {
    // The texts name the fallbacks that Validate applies, such as 25 for the range, so a change to
    // a fallback there has to be made here too.
    std::vector<std::string> problems;
    if (PlatformOf(StartPlatformTemplate) == nullptr)
        problems.push_back("the start platform template is missing or carries no platform: the run has no "
                           "platforms");
    if (PlatformTemplates.empty())
        problems.push_back("there are no platform templates: nothing follows the start platform");
    for (std::size_t i = 0; i < PlatformTemplates.size(); ++i) {
        const Platform* platform = PlatformOf(PlatformTemplates[i]);
        if (platform == nullptr) {
            problems.push_back("platform template " + std::to_string(i) +
                               " is missing or carries no platform: it is left out");
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const Platform* earlier = PlatformOf(PlatformTemplates[j]);
            if (earlier != nullptr && earlier->PlatformType == platform->PlatformType) {
                problems.push_back("platform template " + std::to_string(i) + " repeats kind " +
                                   KindName(platform->PlatformType) + " of template " + std::to_string(j) +
                                   ": it is left out");
                break;
            }
        }
    }
    if (NewPlatformTypeAfterX < 1)
        problems.push_back("NewPlatformTypeAfterX is " + std::to_string(NewPlatformTypeAfterX) +
                           ": no kind opens with the distance");
    const int templates = static_cast<int>(PlatformTemplates.size());
    if (!PlatformTemplates.empty() && (StartPlatformTypeCount < 1 || StartPlatformTypeCount > templates))
        problems.push_back("StartPlatformTypeCount is " + std::to_string(StartPlatformTypeCount) + ": " +
                           std::to_string(std::clamp(StartPlatformTypeCount, 1, templates)) + " is used");
    // Written as a negated comparison so that NaN, which fails every comparison, is reported as
    // well.
    if (!(RangeToCheckAhead > 0.0f) || !std::isfinite(RangeToCheckAhead))
        problems.push_back("RangeToCheckAhead must be a positive distance: 25 is used");
    const auto checkRange = [&problems](const char* name, const Engine::Vector2& range, int least) {
        if (range.x > range.y) problems.push_back(std::string(name) + " runs from high to low: its ends are swapped");
        if (Engine::Math::TruncateToInt(std::min(range.x, range.y)) < least)
            problems.push_back(std::string(name) + " reaches below " + std::to_string(least) + ": " +
                               std::to_string(least) + " is the least used");
    };
    checkRange("MinMaxXRange", MinMaxXRange, 0);
    checkRange("MinMaxYRange", MinMaxYRange, -kRangeLimit);
    checkRange("MinMaxSize", MinMaxSize, 0);
    return problems;
}

void EndlessMapGenerator::Validate() {
    // The problems are logged once per generator, but the values below are worked out again at
    // each start.
    if (!problemsLogged_) {
        for (const std::string& problem : TemplateProblems())
            Engine::Log::Error("EndlessMapGenerator: " + problem, this);
        problemsLogged_ = true;
    }
    // Runs parallel to PlatformTemplates, so one index serves both. None marks a slot that
    // IncreasePool passes over.
    usableKinds_.assign(PlatformTemplates.size(), PlatformTypes::None);
    for (std::size_t i = 0; i < PlatformTemplates.size(); ++i) {
        const Platform* platform = PlatformOf(PlatformTemplates[i]);
        if (platform == nullptr) continue;
        const PlatformTypes kind = platform->PlatformType;
        // A kind opens once: a second template of it would rebuild the bag on every step.
        if (std::find(usableKinds_.begin(), usableKinds_.begin() + static_cast<std::ptrdiff_t>(i), kind) !=
            usableKinds_.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        usableKinds_[i] = kind;
    }
    const int templates = static_cast<int>(PlatformTemplates.size());
    // std::clamp needs its low bound not to exceed its high one, so zero templates is handled
    // apart. It gives 0 kinds, and StartNewMap then asks for index -1, which opens nothing.
    startKinds_ = templates == 0 ? 0 : std::clamp(StartPlatformTypeCount, 1, templates);
    // Zero switches opening by distance off and keeps OnPlayerPositionChanged from dividing by it.
    openEvery_ = NewPlatformTypeAfterX >= 1 ? NewPlatformTypeAfterX : 0;
    range_ = RangeToCheckAhead > 0.0f && std::isfinite(RangeToCheckAhead) ? RangeToCheckAhead : 25.0f;
    const auto ends = [](const Engine::Vector2& range, int least, int& lo, int& hi) {
        // Both ends are limited before they are put in order, so lo <= hi holds for the draws: a
        // gap range of (4, -3) becomes 4 and 0, then 0 to 4.
        lo = std::clamp(Engine::Math::TruncateToInt(range.x), least, kRangeLimit);
        hi = std::clamp(Engine::Math::TruncateToInt(range.y), least, kRangeLimit);
        if (lo > hi) std::swap(lo, hi);
    };
    ends(MinMaxXRange, 0, gapMin_, gapMax_);
    ends(MinMaxYRange, -kRangeLimit, stepMin_, stepMax_);
    ends(MinMaxSize, 0, sizeMin_, sizeMax_);
}

// ---- pools

EndlessMapGenerator::KindPool* EndlessMapGenerator::PoolOf(PlatformTypes kind) {
    // The pointer leads into pools_ and is good only until that vector grows.
    for (KindPool& entry : pools_)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

PlatformTypes EndlessMapGenerator::OpenKind(int i) const {
    if (i < 0 || i >= OpenPoolCount()) return PlatformTypes::None;
    // openPools_ holds bare pool addresses, so the kind is found by matching the address against
    // the owning entries.
    for (const KindPool& entry : pools_)
        if (entry.pool.get() == openPools_[static_cast<std::size_t>(i)]) return entry.kind;
    return PlatformTypes::None;
}

int EndlessMapGenerator::PooledCount(PlatformTypes kind) const {
    for (const KindPool& entry : pools_)
        if (entry.kind == kind) return entry.pool->Count();
    return 0;
}

void EndlessMapGenerator::RebuildBag() {
    // The bag draws indexes into openPools_, so it has to be built for the current count whenever
    // a pool is added.
    antiRepeatRandom.emplace(OpenPoolCount(), 0);
    ++bagBuilds_;
}

void EndlessMapGenerator::IncreasePool(int i) {
    const int templates = static_cast<int>(usableKinds_.size());
    // Distance keeps growing after the last kind has opened, so the index is capped at the last
    // template.
    if (i >= templates) i = templates - 1;
    bool opened = false;
    // nextTemplate_ only moves forward during a run, skipped slots included, so calling again with
    // the same or a lower index does nothing.
    while (nextTemplate_ <= i) {
        const std::size_t t = static_cast<std::size_t>(nextTemplate_++);
        const PlatformTypes kind = usableKinds_[t];
        if (kind == PlatformTypes::None) continue;
        KindPool* entry = PoolOf(kind);
        if (entry == nullptr) {
            Engine::Ref<Engine::SceneObject> source = PlatformTemplates[t];
            // Each platform is made with the pieces of the largest size the run draws, so taking
            // it again for any size clones nothing.
            auto factory = [this, source]() {
                Engine::SceneObject* object = PoolManagement::ObjectPool::Instantiate(source.Get());
                // At least one piece is reserved even if sizeMax_ is 0, because PlaceAfter gives
                // narrow platforms a size of 1.
                if (object != nullptr)
                    if (Platform* platform = object->GetComponent<Platform>())
                        platform->ReservePieces(std::max(sizeMax_.Value(), 1));
                return Engine::Ref<Engine::SceneObject>(object);
            };
            pools_.push_back(KindPool{kind, std::make_unique<Pool>(factory, nullptr)});
            entry = &pools_.back();
        }
        // This is the address of the pool itself, which its unique_ptr keeps in place when pools_
        // grows. A pointer to the KindPool entry would be left dangling.
        openPools_.push_back(entry->pool.get());
        opened = true;
    }
    if (opened) RebuildBag();
}

Engine::SceneObject* EndlessMapGenerator::PopulateNewElement() {
    if (openPools_.empty() || !antiRepeatRandom) return nullptr;
    Pool& pool = *openPools_[static_cast<std::size_t>(antiRepeatRandom->Next())];
    // A pooled object destroyed elsewhere (the scene going) is skipped, never revived.
    Engine::SceneObject* object = nullptr;
    while (object == nullptr) {
        // Count is read before Get because it tells two kinds of null apart. From a pool with
        // objects, null is a destroyed one and the next try may succeed; from an empty pool it
        // means that making a new one failed, and trying again could loop forever.
        const bool fresh = pool.Count() == 0;
        object = pool.Get().Get();
        if (fresh && object == nullptr) return nullptr;
    }
    object->SetActive(true);
    return object;
}

void EndlessMapGenerator::ReusePlatform(Engine::SceneObject& platformObject) {
    Platform* platform = platformObject.GetComponent<Platform>();
    platformObject.SetActive(false);
    KindPool* entry = platform != nullptr ? PoolOf(platform->PlatformType) : nullptr;
    if (entry == nullptr) {
        // Not one of ours: nothing would ever take it again.
        Engine::Destroy(&platformObject);
        return;
    }
    // The run's list still refers to this platform. With the flag off, StartNewMap and
    // RecycleBehind pass over that entry, so the object is not pushed into its pool twice.
    platform->IsReusable = false;
    entry->pool->Push(Engine::Ref<Engine::SceneObject>(&platformObject));
}

// ---- the run

Platform* EndlessMapGenerator::PlaceStartPlatform() {
    Engine::SceneObject* start = StartGO.Get();
    // The start platform is made once and kept in StartGO, so later runs find it where the first
    // one put it.
    if (start == nullptr) {
        const Engine::SceneObject* source = StartPlatformTemplate.Get();
        if (source == nullptr || source->GetComponent<Platform>() == nullptr) return nullptr;
        start = PoolManagement::ObjectPool::Instantiate(source);
        if (start == nullptr) return nullptr;
        StartGO = start;
        start->GetTransform().SetPosition(Engine::Vector3(0.0f, 0.0f, 0.0f));
        start->GetComponent<Platform>()->Size(StartPlatformSize);
    }
    Platform* platform = start->GetComponent<Platform>();
    // With the flag off it is never handed to a kind's pool, even if that kind has one.
    platform->IsReusable = false;
    return platform;
}

void EndlessMapGenerator::StartNewMap() {
    // Comes first because IncreasePool and the placing below use the values worked out here.
    Validate();
    BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    for (int i = 0; i < list.Length; ++i) {
        // A platform reused during the run appears in the list more than once. The first entry
        // returns it and clears IsReusable, so the later ones are skipped.
        Platform* platform = list.Buffer[i].Get();
        if (platform != nullptr && platform->IsReusable) ReusePlatform(platform->cachedGameObject());
    }
    list.Clear();
    list.MakeLargerThan(RunListRoom);
    // The pools stay: the next run takes its platforms from them. Only the open kinds start over.
    openPools_.clear();
    nextTemplate_ = 0;
    antiRepeatRandom.reset();
    // The argument is an index, not a count: 2 starting kinds open templates 0 and 1.
    IncreasePool(startKinds_ - 1);

    characterIndex_ = 0;
    recycleCursor_ = 0;
    platformIndex = 0;
    // If no start platform can be made this stays empty, and GeneratePlatforms then places nothing
    // for the whole run.
    lastPlacedPlatform.Reset();
    if (Platform* start = PlaceStartPlatform()) {
        platformIndex = 1;
        lastPlacedPlatform = start;
        list.Add(Engine::Ref<Platform>(start));
    }
    GeneratePlatforms(Engine::Vector3(0.0f, 0.0f, 0.0f));
}

void EndlessMapGenerator::PlaceAfter(Platform& platform, Platform& previous) {
    const Engine::Vector3 q = previous.cachedTransform().Position();
    const int s = previous.Size();
    const bool wallNext = platform.PlatformType == PlatformTypes::Wall;
    const bool wallBefore = previous.PlatformType == PlatformTypes::Wall;
    int gap = 0;
    float height = q.y;
    // Next to a wall, on either side, the template ranges are set aside: the gap is 2 or 3 and the
    // height stays that of the previous platform.
    if (wallNext || wallBefore) {
        gap = DrawBetween(2, 3);
    } else {
        gap = DrawBetween(gapMin_, gapMax_);
        height = q.y + static_cast<float>(DrawBetween(stepMin_, stepMax_));
    }
    // The previous platform's length (a wall counts only its size) and the gap.
    const float length = static_cast<float>(wallBefore ? s : s + 2);
    // A previous platform at x 10 with size 3 and a gap of 2 puts this one at 10 + 5 + 2 = 17.
    // Were the previous one a wall of size 1, it would stand at 10 + 1 + 2 = 13.
    platform.cachedTransform().SetPosition(Engine::Vector3(q.x + length + static_cast<float>(gap), height, q.z));
    const bool narrow = platform.PlatformType == PlatformTypes::Ventillator || wallNext;
    platform.Size(narrow ? 1 : DrawBetween(sizeMin_, sizeMax_));
}

void EndlessMapGenerator::GeneratePlatforms(const Engine::Vector3& playerPosition) {
    Platform* previous = lastPlacedPlatform.Get();
    // Measured from the last platform's position, not its far end. With a range of 25 and the
    // character at 100, a platform is added while the last one stands before 125; a larger
    // shortfall is made up over the following calls.
    if (previous != nullptr && previous->cachedTransform().Position().x < playerPosition.x + range_) {
        if (Engine::SceneObject* object = PopulateNewElement()) {
            // Validate lets only templates that carry a Platform open, which is why the result is
            // used without a check.
            Platform* platform = object->GetComponent<Platform>();
            PlaceAfter(*platform, *previous);
            // Its decorations take their particle systems afresh: the lay-out may have added pieces.
            static std::vector<PlatformParticleController*> decorations;
            object->GetComponentsInChildren<PlatformParticleController>(true, decorations);
            for (PlatformParticleController* decoration : decorations) decoration->TakeParticleSystems();
            // From here on the platform may be recycled; the flag was cleared when it last went
            // into its pool.
            platform->IsReusable = true;
            MapController::PlatformList().Add(Engine::Ref<Platform>(platform));
            lastPlacedPlatform = platform;
            ++platformIndex;
        }
    }
    RecycleBehind(playerPosition);
}

void EndlessMapGenerator::RecycleBehind(const Engine::Vector3& playerPosition) {
    // Only platforms before the one the character stands on or jumps from: a platform taken
    // from its pool again moves ahead, and must not take the character along.
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    const float behind = playerPosition.x - range_;
    // The end is exclusive: with the character on entry 5, entries 0 to 4 are candidates. The
    // minimum keeps an index beyond the list from reading past it.
    const int end = std::min(characterIndex_.Value(), list.Length);
    while (recycleCursor_ < end) {
        Platform* platform = list.Buffer[recycleCursor_].Get();
        // Dead entries and those with the flag off, such as the start platform, are passed for
        // good, since the cursor does not go back during a run.
        if (platform != nullptr && platform->IsReusable) {
            // Platforms stand in x order, so the first one still near ends the walk.
            if (!(platform->cachedTransform().Position().x < behind)) break;
            ReusePlatform(platform->cachedGameObject());
        }
        ++recycleCursor_;
    }
}

void EndlessMapGenerator::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    if (openEvery_ > 0) {
        // With a kind every 60 units, x = 150 gives 2.5, cut to index 2, so templates 0 to 2 are
        // open. Kinds opened at the start are already counted, so with two of them the third opens
        // at 120.
        const float opened = newPosition.x / static_cast<float>(openEvery_);
        // Far beyond the last kind (or not a number) opens nothing new.
        if (opened >= 0.0f) IncreasePool(static_cast<int>(std::min(opened, 1.0e6f)));
    }
    // Comes after the opening, so a kind opened by this event can already be drawn for the
    // platform placed now.
    GeneratePlatforms(newPosition);
}

// Only stores the index; recycling waits for the next position event, which uses it as its bound.
void EndlessMapGenerator::OnCurrentPlatformIndexChanged(int index) { characterIndex_ = index; }

} // namespace Quabb
