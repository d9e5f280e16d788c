#pragma once

namespace Engine {
class Texture;
}

namespace Vexo {

class AtlasNode;

// The answer of one node's picture load. A repack points it at the node's new place; a node
// that is dropped or returned to the pool detaches it, so a late answer does nothing.
class AtlasNodeAsyncLoader {
public:
    explicit AtlasNodeAsyncLoader(AtlasNode* node) : node(node) {}

    AtlasNode* node = nullptr;

    // The loaded texture, or none when the load failed.
    void OnVexoAsyncRequestFinished(Engine::Texture* texture);
};

} // namespace Vexo
