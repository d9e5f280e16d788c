#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/atlas/AtlasNode.h"
#include "ExternalShared/runtime/pools/ObjectPools.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Material;
class Surface;
} // namespace Engine

namespace Vexo {

// Packs, while the game runs, the pictures its elements ask for into one render texture, so
// everything drawn from one canvas or one baked group samples one texture. A picture asked for
// by several elements is packed and loaded once. A picture that does not fit makes the atlas
// drop the pictures no element uses, repack the rest from scratch (at the same size first,
// then growing by SizeStep) and copy the drawn ones over from the old texture. When even the
// largest size cannot hold them, the atlas stays as it was and the request is answered like
// one for a missing picture. The texture covers only the part of the packing area in use
// (with the margins), a power of two per side from MinTextureSize up while the packing size is
// one, and grows in place as pictures land further out: the places stay, and the uvs change by
// a power of two only, so every sample reads the same texels. Main thread only.
class RuntimeAtlas {
public:
    static constexpr int StartAtlasSize = 1024;
    static constexpr int SizeStep = 300;
    // Sizes are tried while below this: 1024, 1324, ..., 4024.
    static constexpr int SizeLimit = 4096;
    static constexpr int LargestAtlasSize =
        StartAtlasSize + (SizeLimit - 1 - StartAtlasSize) / SizeStep * SizeStep;
    static constexpr int MinTextureSize = 128;
    static constexpr int PoolWarmCount = 512;
    static constexpr Engine::Rect FullRect{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr const char* CopyShaderName = "Vexo/RuntimeAtlasBuildImage";

    using TextureChanged = std::function<void(Engine::RenderTarget*)>;

    // The atlas registered under name, made and registered on first use.
    static std::shared_ptr<RuntimeAtlas> GetAtlas(const std::string& name);
    // The atlas of a canvas, keyed by the canvas's name (canvases of one name share it). A new
    // one is tied to the canvas by a RuntimeAtlasCanvasBehaviour, so it goes with the canvas.
    static std::shared_ptr<RuntimeAtlas> GetAtlas(Engine::Surface& canvas);
    static const std::unordered_map<std::string, std::shared_ptr<RuntimeAtlas>>& Atlases();
    static Vexo::Helpers::ObjectPool<AtlasNode>& AtlasNodePool();
    static bool PoolInitialized();
    // The copy material, made once from the copy shader (again for a new host).
    static Engine::Material& CopyMaterial();

    explicit RuntimeAtlas(std::string key);
    ~RuntimeAtlas();
    RuntimeAtlas(const RuntimeAtlas&) = delete;
    RuntimeAtlas& operator=(const RuntimeAtlas&) = delete;

    // Asks for a picture for an element; the answer always comes through the element's
    // OnImageLoaded, during this call or later.
    void GetTexture(const AtlasPicture& bundleObj, Engine::Material* mat, IRuntimeAtlasElement* element);

    const std::string& DictionaryKey() const { return key_; }
    // The packing area, in pixels.
    Engine::Vector2 Size() const { return size_; }
    // The texture's size, which the uvs are measured in.
    Engine::Vector2 TextureSize() const;
    Engine::RenderTarget* RenderTexture() const { return renderTexture_.Get(); }
    const AtlasNode* Root() const { return root_; }
    const std::unordered_map<std::string, AtlasNode*>& NodeDictionary() const { return nodes_; }
    bool IsDestroyed() const { return root_ == nullptr; }

    int AddAtlasTextureChanged(TextureChanged handler);
    void RemoveAtlasTextureChanged(int id);

    // Leaves the registry, gives the tree back to the pool and releases the texture; elements
    // are not told. Later requests are answered like ones for a missing picture.
    void Destroy();

    // Destroys every registered atlas none of whose pictures is held by a living element, so
    // the pictures of a scene left for good do not stay packed; a canvas asking again gets a
    // fresh atlas.
    static void ReleaseUnused();
    // True while an element still holds one of the packed pictures.
    bool HasLivingElements() const;

private:
    struct Trial;

    Engine::RenderTarget* NewTexture(int width, int height) const;
    // The texture size that holds every place in use.
    Engine::Vector2 NeededTextureSize() const;
    // Widens the part in use to hold the place.
    void Reach(const AtlasNode& place);
    // Notes a new place in use; grows the texture in place when the place lies beyond it,
    // telling every element but `placed`'s (whose picture is not drawn yet).
    void Occupy(AtlasNode& placed);
    static void AnswerMissing(const AtlasPicture& obj, Engine::Material* mat, IRuntimeAtlasElement* element);
    static bool PictureSize(const AtlasPicture& obj, int& width, int& height);

    bool InsertTextureToAtlas(AtlasNode* request);
    void IncreaseAtlasSize(AtlasNode* request);
    void StartLoad(AtlasNode& leaf);
    void RaiseTextureChanged();

    std::string key_;
    Engine::Vector2 size_{static_cast<float>(StartAtlasSize), static_cast<float>(StartAtlasSize)};
    // How far the places in use reach, margins included.
    int usedWidth_ = 0;
    int usedHeight_ = 0;
    AtlasNode* root_ = nullptr;
    Engine::Ref<Engine::RenderTarget> renderTexture_;
    std::unordered_map<std::string, AtlasNode*> nodes_;
    std::vector<std::pair<int, TextureChanged>> textureChanged_;
    int nextHandlerId_ = 1;
};

} // namespace Vexo
