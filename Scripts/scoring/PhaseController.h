#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/data/MapData.h"
#include "Scripts/scoring/PhaseInfo.h"
#include "Scripts/player/PlayerForms.h"

#include <memory>
#include <vector>

namespace Quabb {

class Platform;

// The phases of the current story map: for each phase, the kinds of its platforms and the
// forms the action bar offers while the character runs it. Built by the map loader. Main
// thread only.
class PhaseController {
public:
    static const std::shared_ptr<MapData>& data();
    // The number of phases of the current map; entries of Phases() from this one on are left
    // from a larger map, empty and unused.
    static int count();
    static const std::vector<PhaseInfo>& Phases();

    // Before the map's platforms are made: takes the map and empties every phase.
    static void Reset(std::shared_ptr<MapData> mapToLoad);
    // Once every platform is in `platformList`: the kinds and forms of each phase. Platform 0,
    // the start, belongs to no phase, and the last phase leaves out its own last platform.
    static void Construct(const BufferedList<Engine::Ref<Platform>>& platformList);
    // The forms to offer once the character stands on platform `index`: phase 0's at the start,
    // the next phase's on the last platform of a phase, else none. The list is
    // Common::FormsBuffer, valid until its next use.
    static const BufferedList<PlayerForms>* GetNextPhaseForms(int index);
    // Always none.
    static const BufferedList<PlayerForms>* GetFormsForIndex(int index);
    // Forgets the map.
    static void Release();
};

} // namespace Quabb
