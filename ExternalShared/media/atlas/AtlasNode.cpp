/*
 * Places pictures in an atlas by splitting free rectangles, draws them there and keeps their users
 * informed. Insert searches a flat copy of the tree held by the root and writes each change to
 * both, so once that copy exists the geometry must change through Insert alone. The node it
 * returns is filled by Build, which also sets the uv rectangle. For a repack, AskElements and
 * DropUnused sort out the users, CloneFrom moves a picture to its new node, and Release hands a
 * tree back to the pool.
 */
#include "ExternalShared/media/atlas/AtlasNode.h"

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Material.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/media/atlas/RuntimeAtlasBuildImage.h"

#include <algorithm>
#include <cmath>

namespace Vexo {

// Cell i describes node i: both arrays grow together, and Insert uses the shared index to get from
// a cell to its node.
void AtlasNode::BuildPackCells() {
    packCells_.clear();
    packNodes_.clear();
    // Breadth first, so both children of a node get neighbouring cells.
    packCells_.push_back(PackCell::Of(*this));
    packNodes_.push_back(this);
    // The list is its own queue: children appended here are reached in later rounds, so the loop
    // goes by index and rereads the size.
    for (std::size_t i = 0; i < packNodes_.size(); ++i) {
        AtlasNode* node = packNodes_[i];
        if (!node->HasChildren()) continue;
        packCells_[i].firstChild = static_cast<int>(packCells_.size());
        for (AtlasNode* kid : node->child) {
            packCells_.push_back(PackCell::Of(*kid));
            packNodes_.push_back(kid);
        }
    }
    // Inner cells take their bounds from their subtrees, deepest first.
    for (std::size_t i = packCells_.size(); i-- > 0;) {
        // Children have higher indexes than their parent, so the backward walk finds them
        // finished. Widest and tallest sizes came over from the nodes; area and short side are not
        // stored there.
        PackCell& cell = packCells_[i];
        if (cell.firstChild < 0) continue;
        const PackCell& a = packCells_[static_cast<std::size_t>(cell.firstChild)];
        const PackCell& b = packCells_[static_cast<std::size_t>(cell.firstChild + 1)];
        cell.freeArea = std::max(a.freeArea, b.freeArea);
        cell.freeShortSide = std::max(a.freeShortSide, b.freeShortSide);
    }
}

// A split ends in a placed picture within the same call, after at most two splits. A 30 by 20
// picture in an empty 100 by 100 leaf first cuts off a 100 by 20 strip, then a 30 by 20 piece of
// it, which matches exactly and is taken.
AtlasNode* AtlasNode::Insert(int width, int height) {
    // Depth first, child 0's subtree before child 1's. A subtree whose widest and tallest free
    // leaves are both too small for the picture cannot take it and is not entered, so a full
    // tree is not walked again for every request. The path is kept between calls since the
    // packer runs for every request (main thread only).
    struct Frame {
        int cell;
        // The child to try next; 2 means both were tried.
        int next;
    };
    static std::vector<Frame> path;
    path.clear();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Reads the node's own sizes, which each placement keeps in step with the cells, so a hopeless
    // request does not even build the copy.
    if (freeWidth < w || freeHeight < h) return nullptr;
    if (packCells_.empty()) BuildPackCells();
    path.push_back({0, 0});
    while (!path.empty()) {
        Frame& frame = path.back();
        const int index = frame.cell;
        PackCell& cell = packCells_[static_cast<std::size_t>(index)];
        if (cell.firstChild >= 0) {
            if (frame.next < 2) {
                const int next = cell.firstChild + frame.next++;
                const PackCell& kid = packCells_[static_cast<std::size_t>(next)];
                // Free leaves of 100 by 10 and 10 by 100 give a widest and a tallest of 100, yet
                // 50 by 50 is refused by area (1000 against 2500) and 20 by 20 by the short side
                // (10 against 20).
                if (kid.MayTake(w, h)) path.push_back({next, 0});
            } else {
                path.pop_back();
            }
            continue;
        }
        if (cell.hasImage || cell.width < w || cell.height < h) {
            path.pop_back();
            continue;
        }
        AtlasNode* node = packNodes_[static_cast<std::size_t>(index)];
        // Exact float comparison works because a split hands w or h itself to child 0, with no
        // arithmetic on it.
        if (cell.width == w && cell.height == h) {
            cell.hasImage = true;
            cell.freeWidth = cell.freeHeight = cell.freeArea = cell.freeShortSide = 0.0f;
            node->hasImage = true;
            node->freeWidth = node->freeHeight = 0.0f;
            // The free sizes of the subtrees on the way down shrink.
            for (std::size_t i = path.size() - 1; i-- > 0;) {
                // Climbs from the taken leaf's parent to the root, since each maximum needs the
                // child below it already updated.
                PackCell& up = packCells_[static_cast<std::size_t>(path[i].cell)];
                const PackCell& a = packCells_[static_cast<std::size_t>(up.firstChild)];
                const PackCell& b = packCells_[static_cast<std::size_t>(up.firstChild + 1)];
                up.freeWidth = std::max(a.freeWidth, b.freeWidth);
                up.freeHeight = std::max(a.freeHeight, b.freeHeight);
                up.freeArea = std::max(a.freeArea, b.freeArea);
                up.freeShortSide = std::max(a.freeShortSide, b.freeShortSide);
                AtlasNode* upNode = packNodes_[static_cast<std::size_t>(path[i].cell)];
                upNode->freeWidth = up.freeWidth;
                upNode->freeHeight = up.freeHeight;
            }
            return node;
        }
        Vexo::Helpers::ObjectPool<AtlasNode>& pool = RuntimeAtlas::AtlasNodePool();
        for (AtlasNode*& slot : node->child) {
            pool.Release(slot);
            slot = pool.Get();
            // The pool's reset leaves the previous owner in place, so it is set here; the old
            // rectangle is overwritten below.
            slot->atlas = node->atlas;
        }
        const float dw = node->m_Width - w;
        const float dh = node->m_Height - h;
        const float gap = static_cast<float>(TEXTURE_PADDING);
        // The side with more room to spare is cut, the height on a tie. In the 100 by 100 example
        // 70 and 80 are spare, so child 1 starts 22 up and is 78 high. A remainder smaller than
        // the gap gives child 1 a negative size, which SetRect counts as no free room.
        if (dw > dh) {
            node->child[0]->SetRect(node->m_XMin, node->m_YMin, w, node->m_Height);
            node->child[1]->SetRect(node->m_XMin + w + gap, node->m_YMin, node->m_Width - (w + gap),
                                    node->m_Height);
        } else {
            node->child[0]->SetRect(node->m_XMin, node->m_YMin, node->m_Width, h);
            node->child[1]->SetRect(node->m_XMin, node->m_YMin + h + gap, node->m_Width,
                                    node->m_Height - (h + gap));
        }
        // Cells are made after SetRect because they copy the rectangle and free sizes as they
        // stand.
        const int first = static_cast<int>(packCells_.size());
        for (AtlasNode* kid : node->child) {
            packCells_.push_back(PackCell::Of(*kid));
            packNodes_.push_back(kid);
        }
        // The push may have moved the cells: no reference into them is kept across it.
        packCells_[static_cast<std::size_t>(index)].firstChild = first;
        // Child 0 now fits one side exactly: the next round splits it the other way or takes
        // the picture.
        path.back().next = 0;
    }
    // Nothing was split on this way out: the bounds let the search in, but no single leaf was
    // large enough.
    return nullptr;
}

// Rectangle, hasImage and children are not taken over, as they belong to this node's own place in
// its tree.
void AtlasNode::CloneFrom(AtlasNode& node) {
    name = node.name;
    BundleObject = node.BundleObject;
    atlas = node.atlas;
    uvRect = node.uvRect;
    imageLoaded = node.imageLoaded;
    material = node.material;
    RuntimeAtlasElements = std::move(node.RuntimeAtlasElements);
    // A moved-from optional still holds a value, so without the reset the source would go on
    // counting as a picture node.
    node.RuntimeAtlasElements.reset();
    loader = node.loader;
    if (loader) loader->node = this;
}

void AtlasNode::RecalculateUvRect(bool recursive) {
    const auto one = [](AtlasNode& node) {
        if (!node.hasImage || !node.atlas) return;
        const Engine::Vector2 size = node.atlas->TextureSize();
        const float half = static_cast<float>(TEXTURE_PADDING / 2);
        // The picture starts half the padding inside the node's corner. At (32, 22) with 30 by 20
        // pixels in a 100 by 100 atlas this gives (0.33, 0.23, 0.3, 0.2).
        node.uvRect = {(node.m_XMin + half) / size.x, (node.m_YMin + half) / size.y, node.m_Width / size.x,
                       node.m_Height / size.y};
    };
    if (recursive) {
        VisitPostOrder(one);
    } else {
        one(*this);
    }
}

bool AtlasNode::AskElements(std::vector<char>& answers) const {
    answers.clear();
    bool used = false;
    if (!RuntimeAtlasElements) return false;
    for (const auto& ref : *RuntimeAtlasElements) {
        IRuntimeAtlasElement* element = ref.Get();
        // Each element is asked even after a yes, so answers gets one entry per element in list
        // order; a destroyed element counts as a no.
        const bool yes = element && element->IsTextureValid(BundleObject, material.Get());
        answers.push_back(yes ? 1 : 0);
        used = used || yes;
    }
    return used;
}

// Answers are matched by position, so the list must not change after AskElements: 1, 0, 1 keeps
// the first and third in order. Elements past the end of answers are dropped.
void AtlasNode::DropUnused(const std::vector<char>& answers) {
    if (!RuntimeAtlasElements) return;
    ElementList dropped;
    ElementList& elements = *RuntimeAtlasElements;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i < answers.size() && answers[i]) {
            elements[kept++] = elements[i];
        } else {
            dropped.push_back(elements[i]);
        }
    }
    elements.resize(kept);
    // Told once the node's list is final, and from a separate list, so a callback that changes the
    // node's elements does not disturb this loop.
    for (const auto& ref : dropped)
        if (IRuntimeAtlasElement* element = ref.Get()) element->InValidate();
}

void AtlasNode::ValidObjects(std::vector<AtlasNode*>& valid, std::vector<AtlasNode*>& invalid) {
    std::vector<char> answers;
    VisitPostOrder([&](AtlasNode& node) {
        if (!node.RuntimeAtlasElements) return;
        const bool used = node.AskElements(answers);
        node.DropUnused(answers);
        (used ? valid : invalid).push_back(&node);
    });
}

void AtlasNode::OnRuntimeAtlasSizeChanged(bool recursive) {
    const auto one = [](AtlasNode& node) {
        if (!node.RuntimeAtlasElements) return;
        // A copy: an element may ask the atlas for more while it is told.
        const ElementList elements = *node.RuntimeAtlasElements;
        for (const auto& ref : elements)
            if (IRuntimeAtlasElement* element = ref.Get()) element->OnRuntimeAtlasSizeChanged(node);
    };
    if (recursive) {
        VisitPostOrder(one);
    } else {
        one(*this);
    }
}

// Tells this node's elements only, not the subtree's, and from a copy because a callback may
// change the list.
void AtlasNode::OnRuntimeAtlasReset() {
    if (!RuntimeAtlasElements) return;
    const ElementList elements = *RuntimeAtlasElements;
    for (const auto& ref : elements)
        if (IRuntimeAtlasElement* element = ref.Get()) element->OnRuntimeAtlasReset();
}

void AtlasNode::Release() {
    Vexo::Helpers::ObjectPool<AtlasNode>& pool = RuntimeAtlas::AtlasNodePool();
    // The reset empties a node's child slots, so a parent may go back only after its children were
    // reached through it.
    VisitPostOrder([&](AtlasNode& node) { pool.Release(&node); });
}

void AtlasNode::ResetForPool() {
    name.clear();
    BundleObject.reset();
    material.Reset();
    RuntimeAtlasElements.reset();
    if (loader) loader->node = nullptr;
    loader.reset();
    child = {};
    hasImage = false;
    imageLoaded = false;
    // Insert builds the search copy only when it is empty, so cells left here would describe the
    // old tree to the node's next user.
    packCells_.clear();
    packNodes_.clear();
}

void AtlasNode::Build(const Engine::Texture* image, Engine::Rect sourceUv, bool copyFromOldRenderTexture) {
    if (!image || !atlas) return;
    Engine::RenderTarget* target = atlas->RenderTexture();
    if (!target) return;
    Engine::Drawing& drawing = Engine::Host::Current().Draw();
    Engine::Material& copy = RuntimeAtlas::CopyMaterial();
    const Engine::Vector2 size = atlas->TextureSize();
    // The copy material belongs to RuntimeAtlas, not to the node, so the values are set anew for
    // each draw.
    copy.SetVectorProperty(RuntimeAtlasBuildImage::UV_ID,
                           {sourceUv.x, sourceUv.y, sourceUv.width, sourceUv.height});
    copy.SetVectorProperty(RuntimeAtlasBuildImage::RECT_ID, {m_XMin, m_YMin, m_Width, m_Height});
    copy.SetVectorProperty(
        RuntimeAtlasBuildImage::ATLAS_RECT_ID,
        {size.x, size.y, static_cast<float>(TEXTURE_PADDING), static_cast<float>(TEXTURE_PADDING)});
    copy.SetVectorProperty(
        RuntimeAtlasBuildImage::TEXT_SIZE_ID,
        {static_cast<float>(image->Width()), static_cast<float>(image->Height()), 0.0f, 0.0f});
    // Only the node's place (with its margin) is visited; the shader keeps everything else.
    const int half = TEXTURE_PADDING / 2;
    const int left = static_cast<int>(m_XMin);
    const int bottom = static_cast<int>(m_YMin);
    const int x0 = std::max(0, left);
    const int y0 = std::max(0, bottom);
    // A 30 by 20 node at (32, 22) covers x 32 to 64 and y 22 to 44, margin included, cut off at
    // the target's edge.
    const int x1 = std::min(target->Width(), left + static_cast<int>(std::ceil(m_Width)) + 2 * half);
    const int y1 = std::min(target->Height(), bottom + static_cast<int>(std::ceil(m_Height)) + 2 * half);
    if (x1 <= x0 || y1 <= y0) {
        // No pixel lies inside the target, but the uv rectangle still has to follow the node's
        // place.
        RecalculateUvRect(false);
        return;
    }
    const Engine::PixelRect area{x0, y0, x1 - x0, y1 - y0};
    Engine::Material* own = material.Get();
    // Pixels from the old atlas texture were already drawn through the node's material, so they
    // are copied plainly instead of being treated twice.
    if (copyFromOldRenderTexture || !own) {
        RuntimeAtlasBuildImage::CopyInto(*image, *target, copy, area);
    } else {
        // As large as the image, so sourceUv and the image size set above hold for the temporary
        // too.
        Engine::RenderTarget* temporary =
            drawing.TakeTemporary(image->Width(), image->Height(), 0, Engine::Sampling::Smooth);
        // Cleared so that a material which blends or skips pixels meets transparent black, not
        // earlier contents.
        temporary->Clear(Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        drawing.DrawFull(image, temporary, own);
        RuntimeAtlasBuildImage::CopyInto(*temporary, *target, copy, area);
        drawing.ReturnTemporary(*temporary);
    }
    RecalculateUvRect(false);
}

} // namespace Vexo
