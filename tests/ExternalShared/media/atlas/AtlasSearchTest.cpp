// The packer's search passes over subtrees by bounds kept for them; it must find the very leaf
// that a walk of every node, depth first with child 0 first, finds.

#include "ExternalShared/media/atlas/AtlasNode.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The split packer written the plain way: every node visited.
struct PlainNode {
    // Both cut children are built through this constructor, and a new node starts as a free leaf:
    // `taken` is false and it has no children.
    PlainNode(float x, float y, float w, float h) : x(x), y(y), w(w), h(h) {}
    float x, y, w, h;
    bool taken = false;
    std::unique_ptr<PlainNode> a, b;

    // Returns the leaf that took the size, or null when nothing below this node can hold it. Once
    // a node is cut, only its children are asked, `a` first, and `b` only after `a` has failed;
    // that order defines which leaf the atlas must match.
    PlainNode* Insert(float pw, float ph) {
        if (a) {
            if (PlainNode* found = a->Insert(pw, ph)) return found;
            return b->Insert(pw, ph);
        }
        // A strip thinner than the padding leaves `b` with a negative side: 100 cut from 101 gives
        // 101 - 102 = -1. The size test then refuses every positive request there.
        if (taken || w < pw || h < ph) return nullptr;
        if (w == pw && h == ph) {
            taken = true;
            return this;
        }
        // The cut runs along the axis with more room to spare, and a tie goes to the horizontal
        // cut. For 100 x 50 in 1024 x 1024 the spare room is 924 and 974, so `a` becomes 1024 x 50
        // and `b` starts at y = 52.
        if (w - pw > h - ph) {
            a.reset(new PlainNode(x, y, pw, h));
            b.reset(new PlainNode(x + pw + 2, y, w - (pw + 2), h));
        } else {
            a.reset(new PlainNode(x, y, w, ph));
            b.reset(new PlainNode(x, y + ph + 2, w, h - (ph + 2)));
        }
        // `a` now matches the request on one axis, so at most one more cut makes the exact leaf;
        // this call cannot fail.
        return a->Insert(pw, ph);
    }
};

TEST(AtlasSearchTest, FindsTheLeafAFullWalkFinds) {
    struct Case {
        const char* what;
        int side, count, smallest, spread;
    };
    const std::vector<Case> cases = {{"small pictures, many misses", 256, 600, 2, 30},
                                     {"mixed sizes", 1024, 1200, 4, 120},
                                     {"large pictures", 1024, 100, 40, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vexo::AtlasNode* root = Vexo::RuntimeAtlas::AtlasNodePool().Get();
        root->SetRect(0, 0, static_cast<float>(c.side), static_cast<float>(c.side));
        PlainNode plain(0, 0, static_cast<float>(c.side), static_cast<float>(c.side));
        unsigned seed = 99;
        int placed = 0;
        for (int i = 0; i < c.count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Width and height come from different bits of the seed. In the first case both range
            // from 2 to 31.
            const int w = c.smallest + static_cast<int>((seed >> 8) % static_cast<unsigned>(c.spread));
            const int h = c.smallest + static_cast<int>((seed >> 18) % static_cast<unsigned>(c.spread));
            const Vexo::AtlasNode* leaf = root->Insert(w, h);
            const PlainNode* expected = plain.Insert(static_cast<float>(w), static_cast<float>(h));
            // Misses must agree as well as hits, so a subtree wrongly passed over shows even when
            // no leaf comes back.
            ASSERT_EQ(leaf != nullptr, expected != nullptr) << "picture " << i;
            if (!leaf) continue;
            ++placed;
            ASSERT_EQ(leaf->m_XMin, expected->x) << "picture " << i;
            ASSERT_EQ(leaf->m_YMin, expected->y) << "picture " << i;
        }
        // Without enough hits the comparison would pass while proving little.
        EXPECT_GT(placed, 10);
        root->Release();
    }
    FrameworkStatics::ResetForTests(); // no host runs here: the atlas pool starts over
}

} // namespace
