#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Visual.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"

namespace Vexo::UI {

class OpenableScrollRectElementManager;

// A row view that opens to show a bottom part: a highlight fades in, an open button turns,
// and the row is clipped to its rectangle while open.
class OpenableScrollRectElement : public ScrollRectElement {
public:
    // Rows taller than this are shown open.
    static constexpr float kOpenHeight = 150.0f;
    static inline const Engine::Vector3 openButtonState{0.0f, 0.0f, -90.0f};

    OpenableScrollRectElement() = default;
    OpenableScrollRectElement(const OpenableScrollRectElement&) = default;

    Engine::Ref<Engine::Visual> Highlight;
    Engine::Ref<Engine::RectangleTransform> OpenButton;
    Engine::Ref<Engine::SceneObject> BottomContainer;
    Engine::FreshOnCopy<bool> isOpen;

    virtual void SetUp(ScrollRectItem* item);
    virtual void SetOpened();
    virtual void SetClosed();
    // Opens or closes this row through the list's manager.
    virtual void OnOpenButton();
    void Refresh() override { SetUp(cachedScrollRectItem); }
    // 0 closed .. 1 open: the highlight's alpha and the button's turn.
    void SetOpenState(float p);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    OpenableScrollRectElementManager* Manager();

    Engine::FreshOnCopy<ScrollRectItem*> cachedScrollRectItem;
    Engine::FreshOnCopy<Engine::Ref<OpenableScrollRectElementManager>> m_manager;
    Engine::FreshOnCopy<bool> managerLooked_;
};

} // namespace Vexo::UI
