#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"

namespace Engine {
class Drawer;
class MeshDrawer;
} // namespace Engine

// A debugging hook on a mesh object: its mesh holder and its drawer, looked up once. The
// engine keeps a mesh and its drawing in one component, so both may be the same object.
class MeshDebugger : public Engine::Behaviour {
public:
    MeshDebugger() = default;
    MeshDebugger(const MeshDebugger&) = default;

    Engine::MeshDrawer* MeshFiler();
    Engine::Drawer* Renderer();

private:
    Engine::FreshOnCopy<Engine::Ref<Engine::MeshDrawer>> m_MeshFiler;
    Engine::FreshOnCopy<Engine::Ref<Engine::Drawer>> m_Renderer;
};
