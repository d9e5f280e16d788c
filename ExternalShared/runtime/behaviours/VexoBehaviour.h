#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/Body3D.h"
#include "Engine/render/ClipAnimation.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/behaviours/VexoEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// BaseBehaviour with more cached look-ups on the own object and a name-keyed pool of
// editor-wired events. Each cache is filled by its first read, also when the answer is none,
// and never refreshed; a cached component that was destroyed reads as none.
class VexoBehaviour : public BaseBehaviour {
public:
    using EventTable = std::unordered_map<std::string, std::vector<VexoEvent>>;

    Engine::ClipAnimation* cachedAnimation() {
        return CachedLookup(m_didCacheAnimation, m_cachedAnimation,
                            [this] { return cachedGameObject().GetComponent<Engine::ClipAnimation>(); });
    }
    Engine::Body3D* cachedRigidbody() {
        return CachedLookup(m_didCacheRigidbody, m_cachedRigidbody,
                            [this] { return cachedGameObject().GetComponent<Engine::Body3D>(); });
    }
    Engine::RectangleTransform* cachedRectTransform() {
        return CachedLookup(m_didCacheRectTransform, m_cachedRectTransform,
                            [this] { return cachedGameObject().GetRectangleTransform(); });
    }
    Engine::Body2D* cachedRigidbody2D() {
        return CachedLookup(m_didCacheRigidbody2D, m_cachedRigidbody2D,
                            [this] { return cachedGameObject().GetComponent<Engine::Body2D>(); });
    }
    int cachedLayer() {
        if (!m_didCachedLayer) {
            m_cachedLayer = cachedGameObject().Layer();
            m_didCachedLayer = true;
        }
        return m_cachedLayer;
    }

    // Created on first use; not copied into clones.
    EventTable* EventPool() const { return eventPool_.get(); }
    EventTable* PermanentEvents() const { return permanentEvents_.get(); }
    void EnsureEvents();
    void SubscribeEvent(const std::string& name, VexoEvent current, bool isPermanent);
    // Walks the events under `name` without calling anything.
    void InvokeIfExists(std::string_view name);

protected:
    VexoBehaviour() = default;
    VexoBehaviour(const VexoBehaviour&) = default;

    // The caching pattern of the look-ups above, for components of other kinds.
    template <class T, class Lookup>
    static T* CachedLookup(bool& didCache, Engine::Ref<T>& cache, Lookup&& lookup) {
        if (!didCache) {
            cache = lookup();
            didCache = true;
        }
        return cache.Get();
    }

private:
    Engine::FreshOnCopy<bool> m_didCacheAnimation;
    Engine::FreshOnCopy<Engine::Ref<Engine::ClipAnimation>> m_cachedAnimation;
    Engine::FreshOnCopy<bool> m_didCacheRigidbody;
    Engine::FreshOnCopy<Engine::Ref<Engine::Body3D>> m_cachedRigidbody;
    Engine::FreshOnCopy<bool> m_didCacheRectTransform;
    Engine::FreshOnCopy<Engine::Ref<Engine::RectangleTransform>> m_cachedRectTransform;
    Engine::FreshOnCopy<bool> m_didCacheRigidbody2D;
    Engine::FreshOnCopy<Engine::Ref<Engine::Body2D>> m_cachedRigidbody2D;
    Engine::FreshOnCopy<bool> m_didCachedLayer;
    Engine::FreshOnCopy<int> m_cachedLayer;
    Engine::FreshOnCopy<std::unique_ptr<EventTable>> eventPool_;
    Engine::FreshOnCopy<std::unique_ptr<EventTable>> permanentEvents_;
};
