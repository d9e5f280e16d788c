#pragma once

#include "Engine/core/FreshOnCopy.h"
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
    OptimizedHorizontalScrollRect(const OptimizedHorizontalScrollRect&) = default;

    Engine::FreshOnCopy<std::vector<std::any>> Container;
    Engine::FreshOnCopy<std::function<void(std::any&, Engine::RectangleTransform&)>> Fill;
    Engine::FreshOnCopy<int> CurrentleftItem;
    Engine::FreshOnCopy<int> CurrentrightItex;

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

    Engine::FreshOnCopy<Engine::Ref<Engine::RectangleTransform>> templateView;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::RectangleTransform>>> InUseElements;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::RectangleTransform>>> UsableElements;
    Engine::FreshOnCopy<Engine::Vector2> RealStartPosition;
    Engine::FreshOnCopy<float> rigthLine;
    Engine::FreshOnCopy<float> leftLine;
    Engine::FreshOnCopy<float> itemwidth;
    Engine::FreshOnCopy<float> Contentwidth;
};

} // namespace Vexo::UI
