/*
 * Passes one named call to the components of an object, in two passes: collect the receivers with
 * their ids, then call those still alive and enabled.
 */
#include "Engine/objects/NamedMethods.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/SceneObject.h"

#include <exception>
#include <utility>
#include <vector>

namespace Engine {

int SendMethod(SceneObject& object, std::string_view method, const MethodArgument& argument) {
    // A snapshot with ids: a receiver may destroy others (or itself).
    std::vector<std::pair<NamedMethods*, uint64_t>> receivers;
    for (NamedMethods* receiver : object.GetComponents<NamedMethods>()) {
        // NamedMethods carries no id, so it comes from a cast across to Component.
        const auto* component = dynamic_cast<const Component*>(receiver);
        if (component != nullptr) receivers.emplace_back(receiver, component->Id());
    }
    int answered = 0;
    for (const auto& [receiver, id] : receivers) {
        // Tested by id before the pointer is used, as it may dangle by now.
        if (!ObjectTable::IsAlive(id)) continue;
        auto* component = dynamic_cast<Component*>(receiver);
        // Read at the receiver's turn, so an earlier one can still switch it off. Components that
        // are not Behaviours skip this test.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->Enabled())
            continue;
        try {
            if (receiver->CallMethod(method, argument)) ++answered;
        } catch (const std::exception& error) {
            Log::Exception(error, component);
        }
    }
    return answered;
}

} // namespace Engine
