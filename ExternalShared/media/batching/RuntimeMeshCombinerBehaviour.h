#pragma once

#include "Engine/objects/Behaviour.h"
#include "ExternalShared/media/batching/RuntimeMeshCombiner.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vexo {

// The scene component of a baked sprite group: its record, read into a combiner when the
// object is created. The component owns the combiner, so the group's pass ends with it.
class RuntimeMeshCombinerBehaviour : public Engine::Behaviour {
public:
    RuntimeMeshCombinerBehaviour() = default;
    explicit RuntimeMeshCombinerBehaviour(std::vector<std::uint8_t> bytes) : ByteData(std::move(bytes)) {}

    std::vector<std::uint8_t> ByteData;
    std::shared_ptr<RuntimeMeshCombiner> Combiner;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Vexo
