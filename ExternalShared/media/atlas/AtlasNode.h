#pragma once

#include "Engine/core/Rect.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"
#include "ExternalShared/media/atlas/IRuntimeAtlasElement.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace Vexo {

class AtlasNodeAsyncLoader;
class RuntimeAtlas;

// One node of an atlas's packing tree (pooled). A node has two children or none; only leaves
// hold pictures, each leaf exactly its picture's size; siblings lie TEXTURE_PADDING apart
// along their split. Rectangles are in atlas pixels from the texture's uv origin.
class AtlasNode {
public:
    static constexpr int TEXTURE_PADDING = 2;
    using ElementList = std::vector<Engine::Ref<IRuntimeAtlasElement>>;

    RuntimeAtlas* atlas = nullptr;
    std::array<AtlasNode*, 2> child{};
    float m_XMin = 0.0f;
    float m_YMin = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool hasImage = false;
    bool imageLoaded = false;
    std::string name = "Unknown";
    std::shared_ptr<AtlasNodeAsyncLoader> loader;
    Engine::Rect uvRect;
    AtlasPicture BundleObject;
    Engine::Ref<Engine::Material> material;
    // Present on picture nodes: the elements that use or wait for the picture, in request order.
    std::optional<ElementList> RuntimeAtlasElements;

    // The widest and the tallest free leaf of the subtree (a leaf's own size while it is
    // empty), kept by Insert so it can pass over subtrees that cannot take a picture.
    float freeWidth = 0.0f;
    float freeHeight = 0.0f;

    // One node of the search copy: its size, free sizes and picture flag side by side, children
    // next to each other, so a search walks one small array instead of the pooled nodes.
    // Besides the widest and tallest free leaf, a cell keeps the largest free area and the
    // largest shorter side of its free leaves: each is a bound a leaf that takes the picture must
    // reach, so a subtree failing one is passed over and the search finds the same leaf as a full
    // walk.
    struct PackCell {
        float width, height, freeWidth, freeHeight, freeArea, freeShortSide;
        int firstChild; // -1 for a leaf; the second child follows it
        bool hasImage;

        static PackCell Of(const AtlasNode& node) {
            const bool free = !node.hasImage;
            return {node.m_Width,
                    node.m_Height,
                    node.freeWidth,
                    node.freeHeight,
                    free ? node.m_Width * node.m_Height : 0.0f,
                    free ? std::min(node.m_Width, node.m_Height) : 0.0f,
                    -1,
                    node.hasImage};
        }
        bool MayTake(float w, float h) const {
            return freeWidth >= w && freeHeight >= h && freeArea >= w * h && freeShortSide >= std::min(w, h);
        }
    };

    bool HasChildren() const { return child[0] != nullptr; }
    // A node of the tree gets its rectangle before use, and is then an empty leaf.
    void SetRect(float x, float y, float width, float height) {
        m_XMin = x, m_YMin = y, m_Width = width, m_Height = height;
        freeWidth = width > 0.0f ? width : 0.0f;
        freeHeight = height > 0.0f ? height : 0.0f;
    }

    // The first free leaf (depth first, child 0 before child 1) that takes a picture of this
    // size, splitting leaves on the way; nullptr when none does. Nodes come from the atlas pool.
    // Called on a tree's root (as the atlas does): the root keeps a compact copy of the tree's
    // geometry for the search, made from the tree at the first call.
    AtlasNode* Insert(int width, int height);
    // Takes over the picture of another node: name, picture, owner, uv rectangle, drawn flag,
    // material, elements and the load (which then answers into this node).
    void CloneFrom(AtlasNode& node);
    void RecalculateUvRect(bool recursive);
    // Picture nodes whose elements still use them (valid) and those none uses (invalid); each
    // element that answers no is told InValidate and dropped from its node.
    void ValidObjects(std::vector<AtlasNode*>& valid, std::vector<AtlasNode*>& invalid);
    // The two halves of ValidObjects for one node, so a repack can ask first and drop only
    // once the new layout is known to fit: each element's answer (1 keeps it), and whether
    // any element still uses the picture; then the elements that answered no dropped and told.
    bool AskElements(std::vector<char>& answers) const;
    void DropUnused(const std::vector<char>& answers);
    void OnRuntimeAtlasSizeChanged(bool recursive);
    void OnRuntimeAtlasReset();
    // This node and its subtree back to the pool.
    void Release();
    // Draws the part uvRect of image into this node's place through the atlas copy shader
    // (first through the node's own material unless copying from the old atlas texture), then
    // recomputes the node's uv rectangle. Nothing without an image or an atlas texture.
    void Build(const Engine::Texture* image, Engine::Rect sourceUv, bool copyFromOldRenderTexture);

    // The pool's release action: forgets picture, elements, material and load (detaching it),
    // empties the child slots and clears the flags; rectangle, uv and owner stay.
    void ResetForPool();

    // Calls fn for every node of the subtree: child 0's subtree, child 1's, then the node.
    template <class F> void VisitPostOrder(F&& fn);

private:
    void BuildPackCells();
    // Made by the first Insert on a root, dropped when the node goes back to the pool.
    std::vector<PackCell> packCells_;
    std::vector<AtlasNode*> packNodes_;
};

template <class F> void AtlasNode::VisitPostOrder(F&& fn) {
    // Explicit stack: a tree of many small pictures is deeper than the call stack allows.
    struct Frame {
        AtlasNode* node;
        int next;
    };
    std::vector<Frame> stack;
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.node->HasChildren() && top.next < 2) {
            AtlasNode* next = top.node->child[static_cast<std::size_t>(top.next++)];
            if (next) stack.push_back({next, 0});
            continue;
        }
        AtlasNode* node = top.node;
        stack.pop_back();
        fn(*node);
    }
}

} // namespace Vexo
