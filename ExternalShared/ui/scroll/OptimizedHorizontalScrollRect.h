#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/ScrollView.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <any>
#include <functional>
#include <vector>

namespace Vexo::UI {

// A sideways list of rows of one width that recycles its views: the content's first child is
// the template, and only the rows in sight hold a copy.
class OptimizedHorizontalScrollRect : public Engine::ScrollView,
                                      public Engine::RectWatcher,
                                      public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_SCROLL_ACTION = 0;
    static constexpr float kSeconds = 0.2f;

    OptimizedHorizontalScrollRect() = default;
    OptimizedHorizontalScrollRect(const OptimizedHorizontalScrollRect& other);
    ~OptimizedHorizontalScrollRect() override;

    std::vector<std::any> Container;
    std::function<void(std::any&, Engine::RectangleTransform&)> Fill;
    int CurrentleftItem = 0;
    // One past the last row with a view.
    int CurrentrightItex = 0;

    void Setup();
    void AddElement(std::any element) { Container.push_back(std::move(element)); }
    void Finish();
    void Calculate();
    // Glides to row i (to its right end for SelectedLastIndex).
    void SelectedIndex(int i);
    void SelectedLastIndex(int i);
    std::size_t ViewsInUse() const { return InUseElements.size(); }

    void OnGroupsChanged() override;
    void OnCallback(int methodID, float time) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::RectangleTransform* TakeView(int row, bool atFront);
    void Release(bool first);
    void Glide(Engine::Vector2 target);
    float LeftOffset() const;

    Engine::Ref<Engine::RectangleTransform> templateView;
    std::vector<Engine::Ref<Engine::RectangleTransform>> InUseElements;
    std::vector<Engine::Ref<Engine::RectangleTransform>> UsableElements;
    Engine::Vector2 RealStartPosition{};
    Engine::Vector2 StartPosition{};
    Engine::Vector2 TargetPosition{};
    float rigthLine = 0.0f, leftLine = 0.0f, itemwidth = 0.0f, Contentwidth = 0.0f;
    CallbackManagement::JobCancellationToken ScrollActionToken;
    bool callbackDisabled = false;
};

} // namespace Vexo::UI
