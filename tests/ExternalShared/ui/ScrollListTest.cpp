// The recycling scroll list and its small companions.

#include "UiFrameworkSupport.h"

#include "Engine/core/Log.h"
#include "Engine/ui/LineLayout.h"
#include "ExternalShared/ui/scroll/ClippingScrollRect.h"
#include "ExternalShared/ui/scroll/ContentSizeFitterMax.h"
#include "ExternalShared/ui/scroll/OffsetScroller.h"
#include "ExternalShared/ui/scroll/OptimizedHorizontalScrollRect.h"
#include "ExternalShared/ui/scroll/OpenableScrollRectElement.h"
#include "ExternalShared/ui/scroll/OpenableScrollRectElementManager.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "ExternalShared/ui/scroll/ScrollRectElementBasePool.h"

#include <cmath>
#include <map>
#include <set>

namespace UiFrameworkTests {
namespace {

using Vexo::UI::OptimizedVerticalScrollRect;
using Vexo::UI::ScrollRectElement;
using Vexo::UI::ScrollRectElementPool;
using Vexo::UI::ScrollRectItem;

// Drives the recycling lists and their helpers on a real canvas and checks which rows hold a view,
// where the views lie and how often they are filled. Build makes a vertical list whose row data
// are plain ints, with a pool of a fixed number of views; a test then moves the content, runs a
// frame and looks at the views. Fills are counted and recorded, so a needless refill shows up.
// Pools are added before rows, because a row names its pool by number. The sideways, paging and
// openable lists are built inside their own tests.
constexpr float kRow = 50.0f;
// Six rows of kRow fill it exactly, which is where the view counts below come from.
constexpr float kView = 300.0f;

class ScrollListTest : public UiFrameworkTest {
protected:
    // Makes a whole new list each time and points the members at it, so a test may call it again
    // for the next case. The fill count and the record of shown rows carry on.
    void Build(int rows, int capacity, const std::vector<float>& scales = {}) {
        Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
        Engine::RectangleTransform* own = Box(canvas->GetTransform(), 100, 100, 400, kView, "List");
        list = own->Owner().AddComponent<OptimizedVerticalScrollRect>();
        list->SetHorizontal(false);
        Engine::SceneObject* contentObject = Engine::SceneObject::Create("Content", own->GetTransform(), Engine::TransformKind::Rect);
        content = contentObject->GetRectangleTransform();
        // Anchored along the top edge with the pivot at the top, so the anchored y is directly the
        // distance scrolled down.
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        list->SetContent(content);
        Engine::SceneObject* poolObject = Engine::SceneObject::Create("Pool", content->GetTransform(), Engine::TransformKind::Rect);
        Engine::RectangleTransform* poolRect = poolObject->GetRectangleTransform();
        poolRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        poolRect->SetPivot({0.5f, 1.0f});
        poolRect->SetSizeDelta({0.0f, 0.0f});
        Engine::SceneObject* viewObject = Engine::SceneObject::Create("Row", poolObject->GetTransform(), Engine::TransformKind::Rect);
        Engine::RectangleTransform* viewRect = viewObject->GetRectangleTransform();
        viewRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        viewRect->SetPivot({0.5f, 1.0f});
        viewRect->SetSizeDelta({0.0f, kRow});
        pool = poolObject->AddComponent<ScrollRectElementPool>();
        pool->Prefab = viewObject->AddComponent<ScrollRectElement>();
        // The capacity is the total number of views, as ViewCount confirms; scrolling must not add
        // to it.
        pool->Build(capacity);
        pool->Fill = [this](ScrollRectItem& row, ScrollRectElement& view) {
            ++fills;
            // The cast throws if the row does not hold an int. It fits because Build adds its rows
            // with the loop counter as their data.
            shown[&view] = std::any_cast<int>(row.item);
        };
        list->Setup();
        // The first pool gets number 0, the number the rows below ask for. It has to be there
        // first, since AddElement refuses a row whose pool is missing.
        list->pools.push_back(pool);
        for (int i = 0; i < rows; ++i) {
            ScrollRectItem* row = list->AddElement(i, 0);
            // Rows beyond the end of scales keep their default scale.
            if (i < static_cast<int>(scales.size())) row->scale(scales[static_cast<std::size_t>(i)]);
        }
        list->Finish();
        Frame();
    }
    // A free view has a negative index, so 0 and up means that it shows a row.
    int ViewsInUse() const {
        int n = 0;
        pool->ForViews([&](ScrollRectElement& view) { n += view.index >= 0 ? 1 : 0; });
        return n;
    }
    int ViewCount() const {
        int n = 0;
        pool->ForViews([&](ScrollRectElement&) { ++n; });
        return n;
    }
    // Null when the row has no view, which is normal for a row out of sight.
    ScrollRectElement* ViewOf(int index) const {
        ScrollRectElement* found = nullptr;
        pool->ForViews([&](ScrollRectElement& view) {
            if (view.index == index) found = &view;
        });
        return found;
    }
    // Moves the content so its top lies `offset` above the view's top.
    void ScrollBy(float offset) {
        // Positive y lifts the content, which brings later rows into the window; the frame after
        // it lets the list hand out views.
        content->SetAnchoredPosition({0.0f, offset});
        Frame();
    }

    OptimizedVerticalScrollRect* list = nullptr;
    Engine::RectangleTransform* content = nullptr;
    ScrollRectElementPool* pool = nullptr;
    int fills = 0;
    // Keeps the last row filled into each view, even after that view has become free.
    std::map<ScrollRectElement*, int> shown;
};

TEST_F(ScrollListTest, AThousandRowsKeepTenViewsAndTheFarthestViewMovesToANewRow) {
    Build(1000, 10);
    EXPECT_FLOAT_EQ(list->Size.y, 1000 * kRow);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 1000 * kRow);
    EXPECT_EQ(ViewCount(), 10);
    EXPECT_EQ(ViewsInUse(), 6); // rows 0 to 5 fill the 300-unit window
    ASSERT_NE(ViewOf(0), nullptr);
    EXPECT_FLOAT_EQ(ViewOf(1)->Rect()->AnchoredPosition().y, -kRow);
    // Down to rows 10 to 15: the four free views go first, then the ones of rows 0 and 1.
    ScrollBy(10 * kRow);
    // Rows 10 to 15 need six views. Four are free, so two are taken from rows 0 and 1, and rows 2
    // to 5 keep theirs though they are out of sight.
    EXPECT_EQ(ViewsInUse(), 10);
    EXPECT_EQ(ViewCount(), 10);
    std::set<int> rows;
    pool->ForViews([&](ScrollRectElement& view) { rows.insert(view.index); });
    EXPECT_EQ(*rows.rbegin(), 15);
    EXPECT_EQ(*rows.begin(), 2);
    // One row further: the view of the topmost row goes to the new bottom row and is filled.
    const int topRow = *rows.begin();
    ScrollRectElement* top = ViewOf(topRow);
    const int fillsBefore = fills;
    // The window now covers rows 11 to 16, so just row 16 lacks a view. Row 2 is the farthest away
    // and gives up its own.
    ScrollBy(11 * kRow);
    EXPECT_EQ(ViewCount(), 10);
    EXPECT_EQ(top->index, 16);
    EXPECT_EQ(shown[top], 16);
    // Exactly one fill: the views of rows 11 to 15 are left as they are.
    EXPECT_EQ(fills, fillsBefore + 1);
    EXPECT_FLOAT_EQ(top->Rect()->AnchoredPosition().y, -16 * kRow);
    // The row that lost its view must forget it, or two rows would point to the same view.
    EXPECT_EQ(list->Container[static_cast<std::size_t>(topRow)]->uiItem(), nullptr);
}

TEST_F(ScrollListTest, ACollapsedRowHasNoViewButKeepsItsScaledSpace) {
    // Row 1 is scaled to 0.4 and so takes 50 * 0.4 = 20 units.
    Build(10, 10, {1.0f, 0.4f, 1.0f});
    EXPECT_EQ(list->Container[1]->uiItem(), nullptr);
    ASSERT_NE(list->Container[2]->uiItem(), nullptr);
    // Row 2 starts below one full row and the collapsed one, 50 + 20 = 70 units down.
    EXPECT_FLOAT_EQ(list->Container[2]->uiItem()->Rect()->AnchoredPosition().y, -(kRow + kRow * 0.4f));
    // Nine full rows and the small one: 450 + 20 = 470.
    EXPECT_FLOAT_EQ(list->Size.y, 9 * kRow + kRow * 0.4f);
}

TEST_F(ScrollListTest, NothingChangesWhileTheContentIsPulledPastItsTop) {
    Build(100, 10);
    const int fillsBefore = fills;
    std::map<ScrollRectElement*, int> before = shown;
    list->SetElasticity(100.0f); // a slow spring, so the pull is still there next frame
    // 1 is the top of the list, so 1.3 pulls the content past it.
    list->SetVerticalNormalizedPosition(1.3f);
    Frame();
    EXPECT_GT(list->VerticalNormalizedPosition(), 1.01f);
    // Even when asked for directly, the calculation leaves the views alone while the list is past
    // its end.
    list->CalculateNeeds(true);
    EXPECT_EQ(fills, fillsBefore);
    EXPECT_EQ(shown, before);
}

TEST_F(ScrollListTest, SetVisibleLeavesAMarginAboveARowBroughtDownIntoView) {
    struct Case {
        bool header;
        float expectedOffset;
    };
    // Row 10 starts at 10 * 50 = 500. Normally 60 units are left above it, giving 440; with the
    // header flag it sits right at the top, at 500.
    for (const Case& c : {Case{false, 10 * kRow - 60.0f}, Case{true, 10 * kRow}}) {
        Build(100, 10);
        // Starting at row 40 puts row 10 above the window, so it has to be brought down.
        ScrollBy(40 * kRow);
        list->SetVisible(list->Container[10].get(), c.header);
        EXPECT_NEAR(content->AnchoredPosition().y, c.expectedOffset, 0.05f) << c.header;
    }
}

TEST_F(ScrollListTest, ScrollToGlidesOverHalfASecondToTheRowsOffset) {
    Build(100, 10);
    list->ScrollTo(0, 50);
    // The position runs from 1 at the top to 0 at the end, over the content height less the view:
    // 1 - 2500 / 4700 is about 0.468.
    const float target = 1.0f - 50 * kRow / (100 * kRow - kView);
    Frames(15);
    // Strictly between start and target, so the list is gliding and has not jumped.
    const float midway = list->VerticalNormalizedPosition();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, target);
    Frames(20);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), target, 1e-4f);
    ASSERT_NE(ViewOf(50), nullptr);
}

TEST_F(ScrollListTest, AListShorterThanItsViewScrollsToAFinitePlace) {
    // Three rows are 150 units in a view of 300, so there is no distance to scroll. A position
    // calculated by dividing by that distance must not end up infinite or NaN.
    Build(3, 10);
    list->ScrollTo(0, 2);
    Frames(40);
    EXPECT_TRUE(std::isfinite(list->VerticalNormalizedPosition()));
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.01f);
    list->SetVisible(list->Container[2].get(), false);
    EXPECT_TRUE(std::isfinite(content->AnchoredPosition().y));
    // The content is exactly as wide as the view, so sideways the distance is zero, the other case
    // where a plain division would fail.
    list->JumpToCenter(0, 1);
    EXPECT_TRUE(std::isfinite(list->HorizontalNormalizedPosition()));
}

TEST_F(ScrollListTest, ARowForAMissingPoolIsLeftOutWithALogLine) {
    Build(5, 10);
    // Build added one pool, number 0. The caller gets null for number 3 and has to expect that
    // before using the row.
    EXPECT_EQ(list->AddElement(7, 3), nullptr);
    EXPECT_EQ(list->Container.size(), 5u);
    bool logged = false;
    for (const Engine::LogEntry& entry : Engine::Log::Captured())
        logged = logged || entry.message.find("no pool 3") != std::string::npos;
    EXPECT_TRUE(logged);
    // The list must also keep running after the refused row.
    Frames(2);
}

TEST_F(ScrollListTest, RowsOfOnePoolFollowUntilTheNextRowOfThatPool) {
    Build(0, 10);
    // The same pool is entered twice, as kinds 0 and 1.
    list->pools.push_back(pool); // a second kind sharing the views, for the ranges
    for (int kind : {0, 1, 1, 0, 1}) list->AddElement(kind, kind);
    // The first row of kind 0 is at index 0 and the next one at index 3, so rows 1 and 2 lie
    // between them.
    const auto range = list->GetElementsinPoolRange(0, 0);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0]->index, 1);
    // The first row of kind 1 is directly followed by another of its kind, so nothing lies
    // between.
    EXPECT_TRUE(list->GetElementsinPoolRange(1, 0).empty());
    EXPECT_EQ(list->Container[0]->ToString().rfind("[ScrollRectItem: uiItem=", 0), 0u);
}

TEST_F(ScrollListTest, AnOffsetScrollerWrapsIntoPlusMinusOne) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Scroller");
    auto* live = object->AddComponent<Vexo::UI::OffsetScroller>();
    live->speed = {0.5f, -0.5f};
    // 15 steps of 0.1 s at speed 0.5 make 0.75, still inside the range.
    for (int i = 0; i < 15; ++i) live->Advance(0.1f);
    EXPECT_NEAR(live->offset.x, 0.75f, 1e-4f);
    EXPECT_NEAR(live->offset.y, -0.75f, 1e-4f);
    for (int i = 0; i < 10; ++i) live->Advance(0.1f);
    // Ten more steps reach 1.25, which wraps to 0.25. The negative side keeps its sign: -1.25
    // becomes -0.25.
    EXPECT_NEAR(live->offset.x, 0.25f, 1e-4f);
    EXPECT_NEAR(live->offset.y, -0.25f, 1e-4f);
}

TEST_F(ScrollListTest, ACappedFitterGrowsWithItsContentUpToItsMaximum) {
    Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    Engine::RectangleTransform* dialog = Box(canvas->GetTransform(), 100, 100, 200, 10, "Dialog");
    auto* layout = dialog->Owner().AddComponent<Engine::LineLayout>();
    layout->SetAxis(Engine::LineLayout::Axis::Vertical);
    layout->SetSpacing(10.0f);
    auto* fitter = dialog->Owner().AddComponent<Vexo::UI::ContentSizeFitterMax>();
    fitter->SetVerticalFit(Engine::SizeFitter::FitMode::PreferredSize);
    fitter->SetMaxHeight(300);
    struct Case {
        int lines;
        float height;
    };
    int made = 0;
    // Two lines need 2 * 100 + 10 = 210 and fit. Four need 400 + 30 = 430 and are held at 300.
    for (const Case& c : {Case{2, 2 * 100.0f + 10.0f}, Case{4, 300.0f}}) {
        // The lines of the first case stay, so the second adds just two more.
        while (made < c.lines) {
            Box(dialog->GetTransform(), 0, 0, 200, 100, "Line");
            ++made;
        }
        // Layout and fitter are both told of the new lines, so the frame works out the height
        // again.
        layout->MarkLayoutChanged();
        fitter->MarkLayoutChanged();
        Frame();
        EXPECT_FLOAT_EQ(dialog->Size().y, c.height) << c.lines;
    }
}

// Adds nothing of its own; it gives the pool template for openable rows a component type that can
// be put on an object.
class OpenableRowPool : public Vexo::UI::ScrollRectElementBasePool<Vexo::UI::OpenableScrollRectElement> {};

TEST_F(ScrollListTest, TappingTheOpenRowClosesItOverAShortMoment) {
    Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    Engine::RectangleTransform* own = Box(canvas->GetTransform(), 100, 100, 400, 600, "List");
    auto* openable = own->Owner().AddComponent<OptimizedVerticalScrollRect>();
    openable->SetHorizontal(false);
    auto* manager = own->Owner().AddComponent<Vexo::UI::OpenableScrollRectElementManager>();
    // The manager opens and closes rows of this list, so it needs the link before Open is called.
    manager->SRect = openable;
    Engine::SceneObject* contentObject = Engine::SceneObject::Create("Content", own->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rows = contentObject->GetRectangleTransform();
    rows->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rows->SetPivot({0.5f, 1.0f});
    rows->SetSizeDelta({0.0f, 0.0f});
    rows->SetAnchoredPosition({0.0f, 0.0f});
    openable->SetContent(rows);
    Engine::SceneObject* rowObject = Engine::SceneObject::Create("Row", contentObject->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rowRect = rowObject->GetRectangleTransform();
    rowRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowRect->SetPivot({0.5f, 1.0f});
    rowRect->SetSizeDelta({0.0f, 100.0f});
    rowRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* view = rowObject->AddComponent<Vexo::UI::OpenableScrollRectElement>();
    view->BottomContainer = Engine::SceneObject::Create("Bottom", rowObject->GetTransform(), Engine::TransformKind::Rect);
    auto* rowPool = contentObject->AddComponent<OpenableRowPool>();
    rowPool->Prefab = view;
    rowPool->Build(8);
    // SetUp ties the view to its row each time it is filled, since a recycled view may have served
    // another row before.
    rowPool->Fill = [](ScrollRectItem& item, Vexo::UI::OpenableScrollRectElement& row) { row.SetUp(&item); };
    openable->Setup();
    openable->pools.push_back(rowPool);
    for (int i = 0; i < 20; ++i) openable->AddElement(i, 0);
    openable->Finish();
    Frame();
    ScrollRectItem* row = openable->Container[2].get();
    ASSERT_NE(row->uiItem(), nullptr);
    manager->Open(row);
    // Enough frames for the row to finish growing from 100 to 200.
    Frames(12);
    EXPECT_FLOAT_EQ(row->height(), 200.0f);
    // The row knows its view by the general type; the cast reaches the open state and the bottom
    // part.
    auto* shown = dynamic_cast<Vexo::UI::OpenableScrollRectElement*>(row->uiItem());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isOpen);
    EXPECT_TRUE(shown->BottomContainer.Get()->OwnActive());
    // The same call on a row that is already open closes it.
    manager->Open(row);
    // Caught halfway: the height is between both ends, so the row shrinks over several frames.
    Frames(4);
    EXPECT_GT(row->height(), 100.0f);
    EXPECT_LT(row->height(), 200.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(row->height(), 100.0f);
    EXPECT_FALSE(shown->isOpen);
    EXPECT_FALSE(shown->BottomContainer.Get()->OwnActive());
    // The manager must let go of the closed row, so that it no longer counts as the open one.
    EXPECT_EQ(manager->OpenedElement, nullptr);
}

TEST_F(ScrollListTest, ASidewaysListHoldsViewsOnlyForTheRowsInSight) {
    Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    Engine::RectangleTransform* own = Box(canvas->GetTransform(), 100, 100, 300, 100, "Strip");
    // Kept inactive until the strip has its content and the cell inside it.
    own->Owner().SetActive(false);
    auto* strip = own->Owner().AddComponent<Vexo::UI::OptimizedHorizontalScrollRect>();
    strip->SetVertical(false);
    Engine::RectangleTransform* holder = Box(own->GetTransform(), 0, 0, 300, 100, "Content");
    strip->SetContent(holder);
    Box(holder->GetTransform(), 0, 0, 100, 100, "Cell");
    own->Owner().SetActive(true);
    std::vector<int> filled;
    strip->Fill = [&](std::any& data, Engine::RectangleTransform&) { filled.push_back(std::any_cast<int>(data)); };
    strip->Setup();
    // This list takes just the data, with no pool number, because its views come from the one cell
    // in the content.
    for (int i = 0; i < 50; ++i) strip->AddElement(i);
    strip->Finish();
    // A window of 300 units over cells of 100 shows exactly three.
    EXPECT_EQ(strip->ViewsInUse(), 3u);
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2}));
    // 50 cells of 100 units, set for the full list although three views exist.
    EXPECT_FLOAT_EQ(holder->Size().x, 5000.0f);
    holder->SetAnchoredPosition({-250.0f, 0.0f});
    Frame();
    // The window covers 250 to 550. Cell 2 spans 200 to 300 and cell 5 spans 500 to 600, so both
    // are partly visible. The right value is one past the last cell, which makes 6 - 2 = 4 views.
    EXPECT_EQ(strip->CurrentleftItem, 2);
    EXPECT_EQ(strip->CurrentrightItex, 6);
    EXPECT_EQ(strip->ViewsInUse(), 4u);
    EXPECT_LE(holder->GetTransform().ChildCount(), 5u);
    strip->SelectedIndex(10);
    Frames(20);
    // Cell 10 starts at 10 * 100 units, so the content moves 1000 to the left.
    EXPECT_NEAR(holder->AnchoredPosition().x, -1000.0f, 0.01f);
    EXPECT_EQ(strip->CurrentleftItem, 9); // the row ending exactly at the edge is kept
}

TEST_F(ScrollListTest, APagingViewWithoutPagesDoesNothingAndOtherwisePicksTheNearestPage) {
    Engine::Surface* canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    Engine::RectangleTransform* own = Box(canvas->GetTransform(), 0, 0, 400, 300, "Pages");
    own->Owner().SetActive(false);
    auto* pages = own->Owner().AddComponent<Vexo::UI::ClippingScrollRect>();
    Engine::RectangleTransform* holder = Box(own->GetTransform(), 0, 0, 1200, 300, "Content");
    pages->SetContent(holder);
    pages->SetVertical(false);
    own->Owner().SetActive(true);
    // -1 stands for no page, so a caller has to check it before using it as an index.
    EXPECT_EQ(pages->PageFor(0.5f, -800.0f), -1);
    // Without pages both calls must leave the content in place, as the position check after the
    // frames shows.
    pages->SelectedIndex(2);
    pages->JumpToIndex(1);
    Frames(2);
    EXPECT_EQ(holder->AnchoredPosition(), (Engine::Vector2{0.0f, 0.0f}));
    for (int i = 0; i < 3; ++i) Box(holder->GetTransform(), 400.0f * i, 0, 400, 300, "Page");
    // The counts are set by hand here because the pages were added after the view woke.
    pages->currentChildCount = pages->maxChildCount = 3;
    struct Case {
        float position, velocity;
        int page;
    };
    // With three pages the position times 2 is rounded to the nearest page: 0.3 gives 0.6 and page
    // 1, 0.2 gives 0.4 and page 0. A fast swipe overrides this: negative velocity goes on to the
    // next page, positive back to the one before.
    for (const Case& c : {Case{0.5f, 0.0f, 1}, Case{0.3f, 0.0f, 1}, Case{0.2f, 0.0f, 0}, Case{0.9f, 0.0f, 2},
                          Case{0.5f, -3000.0f, 2}, Case{0.5f, 3000.0f, 0}})
        EXPECT_EQ(pages->PageFor(c.position, c.velocity), c.page) << c.position << " " << c.velocity;
    pages->SelectedIndex(2);
    Frames(20);
    // Page 2 starts two page widths in, 2 * 400 = 800 units.
    EXPECT_NEAR(holder->AnchoredPosition().x, -800.0f, 0.01f);
}

} // namespace
} // namespace UiFrameworkTests
