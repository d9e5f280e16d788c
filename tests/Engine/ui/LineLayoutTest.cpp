/*
 * Checks where a line layout puts its children and what size a fitter takes from it. The tests
 * build a few boxes under a surface, set the layout's options, mark it as changed and run one
 * rebuild of the interface, after which the rectangles can be read. The expected numbers follow
 * from padding, spacing and the children's sizes.
 */
#include "Engine/UiTestSupport.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/ui/LineLayout.h"
#include "Engine/ui/SizeFitter.h"

namespace UiTests {
namespace {

using Engine::LineLayout;

class LineLayoutTest : public UiTest {};

TEST_F(LineLayoutTest, ChildrenLineUpInsidePaddingWithSpacing) {
    Engine::Surface* surface = MakeSurface(400, 200);
    struct Case {
        LineLayout::Axis axis;
        LineLayout::Align along;
        bool control, expand;
        // The first and second child's rectangles (x, y from the bottom-left, w, h).
        Engine::Rect first, second;
    };
    const LineLayout::Axis H = LineLayout::Axis::Horizontal, V = LineLayout::Axis::Vertical;
    // The row is 340 by 170 with 10 of padding, so children at the top have their lower edge at
    // 170 - 10 - 30 = 130. From the start, the second box begins at 10 + 50 + 10 = 70. From the
    // end, it begins at 330 - 80 = 250 and the first at 250 - 10 - 50 = 190. In a column the
    // second is at 130 - 10 - 30 = 90.
    for (const Case& c : {Case{H, LineLayout::Align::Start, false, false, {10, 130, 50, 30}, {70, 130, 80, 30}},
                          Case{H, LineLayout::Align::End, false, false, {190, 130, 50, 30}, {250, 130, 80, 30}},
                          // Spare room shared equally: 320 - 10 spacing = 310, wishes 130, 90 each extra.
                          Case{H, LineLayout::Align::Start, true, true, {10, 130, 140, 30}, {160, 130, 170, 30}},
                          Case{V, LineLayout::Align::Start, false, false, {10, 130, 50, 30}, {10, 90, 80, 30}}}) {
        Engine::RectangleTransform* row = Box(surface->GetTransform(), 0, 0, 340, 170, "Row");
        auto* layout = row->Owner().AddComponent<LineLayout>();
        layout->SetAxis(c.axis);
        layout->SetPadding({10, 10, 10, 10});
        layout->SetSpacing(10);
        layout->SetAlignment(c.along, LineLayout::Align::Start);
        // Width alone is handed to the layout, so the children's heights stay 30 in all the cases.
        layout->SetControlSize(c.control, false);
        layout->SetExpand(c.expand, false);
        RectangleTransform* a = Box(row->GetTransform(), 0, 0, 50, 30, "A");
        RectangleTransform* b = Box(row->GetTransform(), 0, 0, 80, 30, "B");
        // Marked after the children are added, so that the rebuild places them with the final
        // settings.
        layout->MarkLayoutChanged();
        host->Ui().Rebuild();
        for (auto [rect, expected] : {std::pair{a, c.first}, std::pair{b, c.second}}) {
            Engine::Vector3 corners[4];
            rect->GetWorldCorners(corners);
            EXPECT_NEAR(corners[0].x, expected.x, 0.01f) << static_cast<int>(c.axis) << static_cast<int>(c.along);
            EXPECT_NEAR(corners[0].y, expected.y, 0.01f) << static_cast<int>(c.axis) << static_cast<int>(c.along);
            EXPECT_NEAR(rect->Size().x, expected.width, 0.01f);
            EXPECT_NEAR(rect->Size().y, expected.height, 0.01f);
        }
        // Removes this case's row with its children, so the next case starts on an empty surface.
        Engine::DestroyNow(&row->Owner());
    }
}

TEST_F(LineLayoutTest, AFitterTakesTheLinesPreferredSize) {
    Engine::Surface* surface = MakeSurface(400, 200);
    Engine::RectangleTransform* column = Box(surface->GetTransform(), 0, 0, 10, 10, "Column");
    auto* layout = column->Owner().AddComponent<LineLayout>();
    layout->SetAxis(LineLayout::Axis::Vertical);
    layout->SetSpacing(5);
    layout->SetPadding({2, 2, 3, 3});
    auto* fitter = column->Owner().AddComponent<Engine::SizeFitter>();
    fitter->SetHorizontalFit(Engine::SizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::SizeFitter::FitMode::PreferredSize);
    Box(column->GetTransform(), 0, 0, 40, 20);
    Box(column->GetTransform(), 0, 0, 60, 20);
    layout->MarkLayoutChanged();
    fitter->MarkLayoutChanged();
    host->Ui().Rebuild();
    // The widest child and the side padding give 60 + 2 + 2 = 64. Down the column, two children,
    // one gap and the padding give 20 + 5 + 20 + 3 + 3 = 51. The 10 by 10 the column started with
    // plays no part.
    EXPECT_FLOAT_EQ(column->Size().x, 64.0f);
    EXPECT_FLOAT_EQ(column->Size().y, 51.0f);
}

} // namespace
} // namespace UiTests
