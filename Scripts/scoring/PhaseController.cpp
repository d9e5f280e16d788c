#include "Scripts/scoring/PhaseController.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/app/Common.h"
#include "Scripts/app/MapController.h"
#include "Scripts/player/PlayerController.h"

#include <utility>

namespace Quabb {

namespace {

struct PhaseState {
    std::shared_ptr<MapData> data;
    int count = 0;
    std::vector<PhaseInfo> phases;
};

PhaseState& State() { return FrameworkStatics::StateOf<PhaseController, PhaseState>(); }

} // namespace

const std::shared_ptr<MapData>& PhaseController::data() { return State().data; }
int PhaseController::count() { return State().count; }
const std::vector<PhaseInfo>& PhaseController::Phases() { return State().phases; }

void PhaseController::Reset(std::shared_ptr<MapData> mapToLoad) {
    PhaseState& state = State();
    state.data = std::move(mapToLoad);
    state.count = state.data ? static_cast<int>(state.data->Phases.size()) : 0;
    for (PhaseInfo& phase : state.phases)
        phase.Clear();
    while (static_cast<int>(state.phases.size()) < state.count)
        state.phases.emplace_back();
}

void PhaseController::Construct(const BufferedList<Engine::Ref<Platform>>& platformList) {
    PhaseState& state = State();
    int from = 1;
    for (int i = 0; i < state.count; ++i) {
        const int last = state.data->Phases[static_cast<std::size_t>(i)];
        // The last phase ends before its own last platform, normally the finish.
        const int end = i == state.count - 1 ? last : last + 1;
        // A phase that does not end after the one before it covers nothing (a negative amount
        // would mean "to the end of the map").
        const int amount = end > from ? end - from : 0;
        PhaseInfo& phase = state.phases[static_cast<std::size_t>(i)];
        MapController::GetPossiblePlatformsTypes(platformList, from, amount, phase.Platforms);
        PlayerController::GetFirstSuitablePlayerForms(phase.Platforms, phase.Forms);
        from = last + 1;
    }
}

const BufferedList<PlayerForms>* PhaseController::GetNextPhaseForms(int index) {
    const PhaseState& state = State();
    // A map without phases offers nothing, also when a larger map left its phases behind.
    if (state.count == 0 || !state.data) return nullptr;
    if (index == 0) return &Common::Copy(state.phases[0].Forms);
    for (int i = 0; i < state.count; ++i) {
        if (state.data->Phases[static_cast<std::size_t>(i)] != index) continue;
        if (i == state.count - 1) return nullptr;
        return &Common::Copy(state.phases[static_cast<std::size_t>(i + 1)].Forms);
    }
    return nullptr;
}

const BufferedList<PlayerForms>* PhaseController::GetFormsForIndex(int) { return nullptr; }

void PhaseController::Release() { State().data.reset(); }

} // namespace Quabb
