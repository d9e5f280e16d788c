#pragma once

#include "Engine/ui/Visual.h"

namespace Vexo::UI {

// An invisible hit area: it draws nothing and takes touches exactly while its groups allow
// interaction, letting them through otherwise.
class PointerRaycastReceiver : public Engine::Visual {
public:
    PointerRaycastReceiver() = default;
    PointerRaycastReceiver(const PointerRaycastReceiver&) = default;

    bool GroupsAllowInteraction() const { return m_GroupsAllowInteraction; }
    void OnGroupsChanged() override;

protected:
    void OnEnable() override;
    void BuildMesh(Engine::VertexStream& stream) override;
    bool AcceptsHit(Engine::Vector2 local) const override;

private:
    bool m_GroupsAllowInteraction = true;
};

} // namespace Vexo::UI
