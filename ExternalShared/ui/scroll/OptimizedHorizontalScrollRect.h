#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/ui/scroll/GlidingScrollView.h"

#include <any>
#include <functional>
#include <vector>

namespace Vexo::UI {

// A sideways list of rows of one width that recycles its views: the content's first child is
// the template, and only the rows in sight hold a copy.
class OptimizedHorizontalScrollRect : public GlidingScrollView, public Engine::RectWatcher {
public:
    static constexpr float kSeconds = 0.2f;

    OptimizedHorizontalScrollRect() = default;
    OptimizedHorizontalScrollRect(const OptimizedHorizontalScrollRect& other);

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

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::RectangleTransform* TakeView(int row, bool atFront);
    void Release(bool first);
    float LeftOffset() const;

    Engine::Ref<Engine::RectangleTransform> templateView;
    std::vector<Engine::Ref<Engine::RectangleTransform>> InUseElements;
    std::vector<Engine::Ref<Engine::RectangleTransform>> UsableElements;
    Engine::Vector2 RealStartPosition{};
    float rigthLine = 0.0f, leftLine = 0.0f, itemwidth = 0.0f, Contentwidth = 0.0f;
};

} // namespace Vexo::UI
