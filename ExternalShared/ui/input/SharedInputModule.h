#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/InputModuleBase.h"
#include "Engine/ui/TextureImage.h"

namespace Vexo::UI {

// The input module of the shared event system: touches come through the framework's input
// wrapper (so a simulated tap reaches the interface), and a marker can show each press.
class SharedInputModule : public Engine::TouchInputModule {
public:
    static constexpr int kMarkerSize = 50;

    SharedInputModule() = default;
    SharedInputModule(const SharedInputModule&) = default;

    void DeactivateModule() override;

    // Off unless a developer switches it on.
    static inline bool drawClickGizmos = false;
    static Engine::Vector3 lastClickPos();
    // The press marker (a red disc on the overlay canvas 1100), made on first use.
    static Engine::TextureImage* clickImage();

protected:
    int TouchCount() const override;
    Engine::Touch GetTouch(int index) const override;
    void OnTouchPressed(Engine::PointerData& data) override;

private:
    struct State {
        Engine::Vector3 lastClickPos{};
        Engine::Ref<Engine::TextureImage> m_clickImage;
    };
    static State& state();
};

} // namespace Vexo::UI
