/*
 * Keeps the framework's start-up methods in one process-wide list and registers them with the
 * engine's host. Methods are filed by place, and the places joined in enum order give the list
 * order, whatever order the folders registered in. AddFrameworkStartupMethods hands over only what
 * is listed at that moment, so folders must add theirs before it.
 */
#include "ExternalShared/runtime/startup/FrameworkStartup.h"

#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/runtime/startup/ApplicationStateManager.h"
#include "ExternalShared/runtime/startup/Global.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Vexo {

namespace {

using Engine::StartupWave;

constexpr auto kPlaceCount = static_cast<std::size_t>(FrameworkStartupPlace::Count);

// Process-wide like the type registry: what the program is made of. `ordered` is the places
// laid end to end, kept so that FrameworkStartupMethods can hand out a view.
struct StartupList {
    std::array<std::vector<FrameworkStartupMethod>, kPlaceCount> places;
    std::vector<FrameworkStartupMethod> ordered;

    // Rebuilds the flat list from nothing, so it must follow every change to places. Refilling can
    // move the elements, so a span taken earlier must not be used afterwards.
    void Order() {
        ordered.clear();
        for (const std::vector<FrameworkStartupMethod>& place : places)
            ordered.insert(ordered.end(), place.begin(), place.end());
    }
};

// Filled on first use, so even a registration made during static initialisation finds the
// runtime's own entries already in place.
StartupList& List() {
    static StartupList list = [] {
        StartupList own;
        const auto at = [&own](FrameworkStartupPlace place) -> std::vector<FrameworkStartupMethod>& {
            return own.places[static_cast<std::size_t>(place)];
        };
        at(FrameworkStartupPlace::DevelopmentBuildCheck)
            .push_back({StartupWave::BeforeFirstScene, "DevelopmentBuildChecker.DevelopmentBuildCheck",
                        &DevelopmentBuildChecker::DevelopmentBuildCheck});
        at(FrameworkStartupPlace::Routines)
            .push_back(
                {StartupWave::AfterFirstScene, "CoroutineHandler.Initialize", &CoroutineHandler::Initialize});
        at(FrameworkStartupPlace::Routines)
            .push_back({StartupWave::AfterFirstScene, "GameManager.Init", &GameManager::Init});
        at(FrameworkStartupPlace::ApplicationState)
            .push_back({StartupWave::AfterFirstScene, "ApplicationStateManager.Init",
                        &Managers::ApplicationStateManager::Init});
        own.Order();
        return own;
    }();
    return list;
}

} // namespace

void AddFrameworkStartupMethod(FrameworkStartupPlace place, const FrameworkStartupMethod& method) {
    const auto index = static_cast<std::size_t>(place);
    // A negative place becomes a huge index in the cast, so this one comparison refuses it along
    // with Count and above.
    if (method.method == nullptr || index >= kPlaceCount) return;
    StartupList& list = List();
    // Only the function address is compared: the same function under another name or wave is still
    // a duplicate and is dropped.
    const auto same = [&method](const FrameworkStartupMethod& entry) {
        return entry.method == method.method;
    };
    if (std::any_of(list.ordered.begin(), list.ordered.end(), same)) return;
    // For example, a method added at Storage (3) after one at RatePrompt (5) still comes out ahead
    // of it.
    list.places[index].push_back(method);
    list.Order();
}

std::span<const FrameworkStartupMethod> FrameworkStartupMethods() { return List().ordered; }

void AddFrameworkStartupMethods(Engine::Host& host) {
    for (const FrameworkStartupMethod& entry : FrameworkStartupMethods())
        host.AddStartup(entry.wave, entry.method);
}

} // namespace Vexo
