#include "ExternalShared/media/atlas/RuntimeAtlas.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Material.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/RuntimeAtlasBuildImage.h"
#include "ExternalShared/media/atlas/RuntimeAtlasCanvasBehaviour.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/pools/ListPools.h"

#include <algorithm>
#include <cmath>

namespace Vexo {
namespace {

struct Statics {
    std::unique_ptr<Vexo::Helpers::ObjectPool<AtlasNode>> pool;
    bool poolInitialized = false;
    Engine::Ref<Engine::Material> copyMaterial;
    std::unordered_map<std::string, std::shared_ptr<RuntimeAtlas>> atlases;

    // At exit a dying atlas still hands its nodes to the pool and may look at the table, so
    // the atlases go first, out of a table that is already empty.
    ~Statics() {
        auto dying = std::move(atlases);
        atlases.clear();
        dying.clear();
    }
};

void DropAtlases();

// Kept by the process, not the host: a dying atlas hands its nodes back through `State()`,
// which must still find this pool while the host's attachments are being freed. Each game's
// end destroys the atlases all the same.
Statics& State() {
    static Statics state;
    static const bool registered = (FrameworkStatics::AddReset(&DropAtlases), true);
    (void)registered;
    return state;
}

void DropAtlases() {
    Statics& state = State();
    auto atlases = std::move(state.atlases);
    state.atlases.clear();
    for (auto& entry : atlases)
        entry.second->Destroy();
    state.pool.reset();
    state.poolInitialized = false;
    state.copyMaterial.Reset();
}

} // namespace

std::shared_ptr<RuntimeAtlas> RuntimeAtlas::GetAtlas(const std::string& name) {
    auto& atlases = State().atlases;
    auto found = atlases.find(name);
    if (found != atlases.end()) return found->second;
    auto atlas = std::make_shared<RuntimeAtlas>(name);
    atlases.emplace(name, atlas);
    return atlas;
}

std::shared_ptr<RuntimeAtlas> RuntimeAtlas::GetAtlas(Engine::Surface& canvas) {
    auto& atlases = State().atlases;
    const std::string& name = canvas.Name();
    if (auto found = atlases.find(name); found != atlases.end()) return found->second;
    std::shared_ptr<RuntimeAtlas> atlas = GetAtlas(name);
    canvas.Owner().AddComponent<RuntimeAtlasCanvasBehaviour>()->atlas = atlas;
    return atlas;
}

const std::unordered_map<std::string, std::shared_ptr<RuntimeAtlas>>& RuntimeAtlas::Atlases() {
    return State().atlases;
}

Vexo::Helpers::ObjectPool<AtlasNode>& RuntimeAtlas::AtlasNodePool() {
    Statics& state = State();
    if (!state.pool)
        state.pool = std::make_unique<Vexo::Helpers::ObjectPool<AtlasNode>>(
            nullptr, [](AtlasNode& node) { node.ResetForPool(); });
    return *state.pool;
}

bool RuntimeAtlas::PoolInitialized() { return State().poolInitialized; }

Engine::Material& RuntimeAtlas::CopyMaterial() {
    Statics& state = State();
    if (!state.copyMaterial) {
        RuntimeAtlasBuildImage::Register();
        state.copyMaterial = Engine::Material::Create(CopyShaderName);
    }
    return *state.copyMaterial;
}

RuntimeAtlas::RuntimeAtlas(std::string key) : key_(std::move(key)) {
    Statics& state = State();
    auto& pool = AtlasNodePool();
    if (!state.poolInitialized) {
        std::vector<AtlasNode*> warm;
        warm.reserve(PoolWarmCount);
        for (int i = 0; i < PoolWarmCount; ++i)
            warm.push_back(pool.Get());
        for (AtlasNode* node : warm)
            pool.Release(node);
        state.poolInitialized = true;
    }
    root_ = pool.Get();
    root_->atlas = this;
    root_->SetRect(0.0f, 0.0f, size_.x, size_.y);
    const Engine::Vector2 start = NeededTextureSize();
    renderTexture_ = NewTexture(static_cast<int>(start.x), static_cast<int>(start.y));
}

RuntimeAtlas::~RuntimeAtlas() {
    if (root_) Destroy();
}

Engine::RenderTarget* RuntimeAtlas::NewTexture(int width, int height) const {
    // Owned by the atlas, not pooled: a texture let go is freed, not kept for a later taker.
    // A new target is clear already, so it is not cleared again.
    Engine::RenderTarget* texture = Engine::RenderTarget::Create(width, height, 0, "RuntimeAtlas " + key_);
    texture->SetFilter(Engine::Sampling::Smooth);
    return texture;
}

Engine::Vector2 RuntimeAtlas::TextureSize() const {
    if (const Engine::RenderTarget* texture = renderTexture_.Get())
        return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return size_;
}

Engine::Vector2 RuntimeAtlas::NeededTextureSize() const {
    const auto side = [](float packing, int used) {
        const int whole = static_cast<int>(packing);
        // Only a power of two keeps the uvs' texels when measured in a smaller size.
        if (whole <= 0 || (whole & (whole - 1)) != 0) return packing;
        int size = MinTextureSize;
        while (size < used && size < whole)
            size *= 2;
        return static_cast<float>(std::min(size, whole));
    };
    return {side(size_.x, usedWidth_), side(size_.y, usedHeight_)};
}

void RuntimeAtlas::Reach(const AtlasNode& place) {
    // The place with its margins, as a picture's copy writes it.
    const int pad = AtlasNode::TEXTURE_PADDING;
    usedWidth_ = std::max(usedWidth_,
                          static_cast<int>(place.m_XMin) + static_cast<int>(std::ceil(place.m_Width)) + pad);
    usedHeight_ = std::max(usedHeight_, static_cast<int>(place.m_YMin) +
                                            static_cast<int>(std::ceil(place.m_Height)) + pad);
}

void RuntimeAtlas::Occupy(AtlasNode& placed) {
    Reach(placed);
    Engine::RenderTarget* old = renderTexture_.Get();
    const Engine::Vector2 needed = NeededTextureSize();
    if (!old ||
        (static_cast<float>(old->Width()) >= needed.x && static_cast<float>(old->Height()) >= needed.y))
        return;
    const int width = std::max(old->Width(), static_cast<int>(needed.x));
    const int height = std::max(old->Height(), static_cast<int>(needed.y));
    Engine::RenderTarget* grown = NewTexture(width, height);
    // The places stay where they are: the drawn pictures are copied row by row.
    const Engine::Color32* from = old->Data();
    Engine::Color32* to = grown->Data();
    for (int y = 0; y < old->Height(); ++y)
        std::copy_n(from + static_cast<std::ptrdiff_t>(y) * old->Width(), old->Width(),
                    to + static_cast<std::ptrdiff_t>(y) * width);
    renderTexture_ = grown;
    // At once: every element and listener is given the grown texture below, and a canvas
    // filling in one frame would otherwise hold each smaller step until the frame ends.
    Engine::DestroyNow(old);
    root_->RecalculateUvRect(true);
    root_->VisitPostOrder([&](AtlasNode& node) {
        if (&node != &placed) node.OnRuntimeAtlasSizeChanged(false);
    });
    RaiseTextureChanged();
}

void RuntimeAtlas::Destroy() {
    Statics& state = State();
    auto found = state.atlases.find(key_);
    if (found != state.atlases.end() && found->second.get() == this) state.atlases.erase(found);
    if (root_) {
        if (state.pool) root_->Release();
        root_ = nullptr;
    }
    nodes_.clear();
    if (Engine::RenderTarget* texture = renderTexture_.Get(); texture && Engine::Host::CurrentOrNull())
        Engine::Destroy(texture);
    renderTexture_.Reset();
}

void RuntimeAtlas::ReleaseUnused() {
    std::vector<std::shared_ptr<RuntimeAtlas>> unused;
    for (const auto& entry : State().atlases)
        if (!entry.second->HasLivingElements()) unused.push_back(entry.second);
    for (const auto& atlas : unused)
        atlas->Destroy();
}

bool RuntimeAtlas::HasLivingElements() const {
    return std::ranges::any_of(nodes_, [](const auto& entry) {
        const AtlasNode& node = *entry.second;
        return node.RuntimeAtlasElements &&
               std::ranges::any_of(*node.RuntimeAtlasElements,
                                   [](const auto& element) { return element.Get() != nullptr; });
    });
}

void RuntimeAtlas::AnswerMissing(const AtlasPicture&, Engine::Material* mat, IRuntimeAtlasElement* element) {
    if (element) element->OnImageLoaded(nullptr, mat, FullRect, true);
}

bool RuntimeAtlas::PictureSize(const AtlasPicture& obj, int& width, int& height) {
    Engine::Rect rect;
    if (!obj || !obj->TextureRect(rect)) return false;
    // Whole pixels, fractions dropped; a rectangle that is not finite or below one pixel
    // (or beyond any atlas) has nothing to pack.
    if (!(rect.width >= 1.0f && rect.height >= 1.0f && rect.width < 65536.0f && rect.height < 65536.0f))
        return false;
    width = static_cast<int>(rect.width);
    height = static_cast<int>(rect.height);
    return true;
}

void RuntimeAtlas::GetTexture(const AtlasPicture& bundleObj, Engine::Material* mat,
                              IRuntimeAtlasElement* element) {
    int width = 0, height = 0;
    if (!root_ || !PictureSize(bundleObj, width, height)) {
        AnswerMissing(bundleObj, mat, element);
        return;
    }
    std::string key = bundleObj->Key();
    if (mat) key += mat->Name();
    if (auto found = nodes_.find(key); found != nodes_.end()) {
        AtlasNode* node = found->second;
        if (!node->RuntimeAtlasElements) node->RuntimeAtlasElements.emplace();
        node->RuntimeAtlasElements->push_back(Engine::Ref<IRuntimeAtlasElement>(element));
        if (node->imageLoaded && element) element->OnImageLoaded(bundleObj, mat, node->uvRect, true);
        return;
    }
    AtlasNode* request = AtlasNodePool().Get();
    request->atlas = this;
    request->name = std::move(key);
    request->BundleObject = bundleObj;
    request->material = mat;
    request->RuntimeAtlasElements.emplace();
    request->RuntimeAtlasElements->push_back(Engine::Ref<IRuntimeAtlasElement>(element));
    request->SetRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    if (!InsertTextureToAtlas(request)) IncreaseAtlasSize(request);
}

bool RuntimeAtlas::InsertTextureToAtlas(AtlasNode* request) {
    int width = 0, height = 0;
    PictureSize(request->BundleObject, width, height);
    AtlasNode* leaf = root_->Insert(width, height);
    if (!leaf) return false;
    leaf->CloneFrom(*request);
    AtlasNodePool().Release(request);
    // The uv of the new place is known before the load, so no earlier picture's uv is ever
    // sent; listed before the load, so an element told during it finds the node.
    nodes_[leaf->name] = leaf;
    Occupy(*leaf);
    leaf->RecalculateUvRect(false);
    StartLoad(*leaf);
    return true;
}

void RuntimeAtlas::StartLoad(AtlasNode& leaf) {
    auto loader = std::make_shared<AtlasNodeAsyncLoader>(&leaf);
    leaf.loader = loader;
    AtlasPicture picture = leaf.BundleObject;
    picture->LoadTextureAsync(std::move(loader));
}

void RuntimeAtlas::IncreaseAtlasSize(AtlasNode* request) {
    AtlasNode* const oldRoot = root_;
    Engine::Ref<Engine::RenderTarget> oldTexture = renderTexture_;
    const Engine::Vector2 oldSize = size_;

    // Ask every element first and change nothing until the new layout is known to fit.
    struct Asked {
        AtlasNode* node;
        std::vector<char> answers;
        bool used;
    };
    std::vector<Asked> asked;
    oldRoot->VisitPostOrder([&](AtlasNode& node) {
        if (!node.RuntimeAtlasElements) return;
        Asked entry{&node, {}, false};
        entry.used = node.AskElements(entry.answers);
        asked.push_back(std::move(entry));
    });
    std::vector<AtlasNode*>& valid = *Vexo::Helpers::ListPool<AtlasNode*>::Get();
    for (const Asked& entry : asked)
        if (entry.used) valid.push_back(entry.node);
    valid.push_back(request);
    // Largest first; equal areas keep their walk order, so a repack is the same every run.
    std::stable_sort(valid.begin(), valid.end(), [](const AtlasNode* a, const AtlasNode* b) {
        return a->m_Width * a->m_Height > b->m_Width * b->m_Height;
    });

    std::vector<AtlasNode*>& leaves = *Vexo::Helpers::ListPool<AtlasNode*>::Get();
    AtlasNode* newRoot = nullptr;
    while (size_.x < static_cast<float>(SizeLimit)) {
        newRoot = AtlasNodePool().Get();
        newRoot->atlas = this;
        newRoot->SetRect(0.0f, 0.0f, size_.x, size_.y);
        leaves.clear();
        for (AtlasNode* node : valid) {
            AtlasNode* leaf =
                newRoot->Insert(static_cast<int>(node->m_Width), static_cast<int>(node->m_Height));
            if (!leaf) break;
            leaves.push_back(leaf);
        }
        if (leaves.size() == valid.size()) break;
        newRoot->Release();
        newRoot = nullptr;
        size_ = size_ + Engine::Vector2{static_cast<float>(SizeStep), static_cast<float>(SizeStep)};
    }

    if (!newRoot) {
        size_ = oldSize;
        Engine::Log::Warning("Runtime atlas \"" + key_ + "\": the pictures in use do not fit into " +
                             std::to_string(LargestAtlasSize) + " x " + std::to_string(LargestAtlasSize) +
                             " pixels; \"" + request->name + "\" is left out");
        AtlasPicture picture = request->BundleObject;
        Engine::Ref<Engine::Material> mat = request->material;
        AtlasNode::ElementList elements =
            request->RuntimeAtlasElements ? *request->RuntimeAtlasElements : AtlasNode::ElementList{};
        AtlasNodePool().Release(request);
        Vexo::Helpers::ListPool<AtlasNode*>::Release(&valid);
        Vexo::Helpers::ListPool<AtlasNode*>::Release(&leaves);
        for (const auto& ref : elements)
            if (IRuntimeAtlasElement* element = ref.Get()) AnswerMissing(picture, mat.Get(), element);
        return;
    }

    // The layout fits: now drop what no element uses.
    for (const Asked& entry : asked) {
        entry.node->DropUnused(entry.answers);
        if (entry.used) continue;
        if (entry.node->loader) entry.node->loader->node = nullptr;
        entry.node->loader.reset();
    }
    nodes_.clear();

    for (std::size_t i = 0; i < valid.size(); ++i) {
        leaves[i]->CloneFrom(*valid[i]);
        valid[i] = leaves[i];
    }
    AtlasNodePool().Release(request);
    root_ = newRoot;
    usedWidth_ = usedHeight_ = 0;
    for (const AtlasNode* leaf : valid)
        Reach(*leaf);
    const Engine::Vector2 textureSize = NeededTextureSize();
    renderTexture_ = NewTexture(static_cast<int>(textureSize.x), static_cast<int>(textureSize.y));

    for (AtlasNode* leaf : valid) {
        if (leaf->imageLoaded) {
            leaf->Build(oldTexture.Get(), leaf->uvRect, true);
        } else {
            leaf->RecalculateUvRect(false);
            // A load under way now answers into this leaf.
            if (!leaf->loader) {
                nodes_[leaf->name] = leaf;
                StartLoad(*leaf);
            }
        }
        nodes_[leaf->name] = leaf;
        leaf->OnRuntimeAtlasSizeChanged(false);
    }

    oldRoot->Release();
    // Every picture in use is copied over and its elements told: nothing draws it again.
    Engine::DestroyNow(oldTexture);
    Vexo::Helpers::ListPool<AtlasNode*>::Release(&valid);
    Vexo::Helpers::ListPool<AtlasNode*>::Release(&leaves);
    RaiseTextureChanged();
}

int RuntimeAtlas::AddAtlasTextureChanged(TextureChanged handler) {
    const int id = nextHandlerId_++;
    textureChanged_.emplace_back(id, std::move(handler));
    return id;
}

void RuntimeAtlas::RemoveAtlasTextureChanged(int id) {
    std::erase_if(textureChanged_, [id](const auto& entry) { return entry.first == id; });
}

void RuntimeAtlas::RaiseTextureChanged() {
    const auto handlers = textureChanged_;
    for (const auto& entry : handlers)
        if (entry.second) entry.second(renderTexture_.Get());
}

void AtlasNodeAsyncLoader::OnVexoAsyncRequestFinished(Engine::Texture* texture) {
    AtlasNode* target = node;
    if (!target) return;
    if (texture) {
        texture->SetFilter(Engine::Sampling::Smooth);
        texture->SetWrap(Engine::WrapMode::Clamp);
        target->Build(texture, RuntimeAtlas::FullRect, false);
        target->imageLoaded = true;
    }
    // A failed load draws nothing: its elements are told the picture is missing.
    const AtlasPicture picture = texture ? target->BundleObject : nullptr;
    const Engine::Rect uv = texture ? target->uvRect : RuntimeAtlas::FullRect;
    Engine::Material* mat = target->material.Get();
    const AtlasNode::ElementList elements =
        target->RuntimeAtlasElements ? *target->RuntimeAtlasElements : AtlasNode::ElementList{};
    target->loader.reset();
    node = nullptr;
    for (const auto& ref : elements)
        if (IRuntimeAtlasElement* element = ref.Get()) element->OnImageLoaded(picture, mat, uv, false);
}

} // namespace Vexo
