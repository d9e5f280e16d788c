#pragma once

#include "ExternalShared/runtime/pools/PoolChecks.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vexo::Helpers {

// A stack of reusable objects with optional create, get and release actions. The pool owns
// every object it creates, for its own lifetime; Get lends one out and Release takes it back.
// Release only what this pool's Get handed out, once each (development builds check the
// "once"); a release of nullptr is ignored.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;
    using Create = std::function<std::unique_ptr<T>()>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : ObjectPool(Create(&CreateDefault), std::move(actionOnGet), std::move(actionOnRelease)) {}
    ObjectPool(Create actionOnCreate, Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)),
          m_ActionOnCreate(actionOnCreate ? std::move(actionOnCreate) : Create(&CreateDefault)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll_ - countInactive(); }

    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            owned_.push_back(m_ActionOnCreate());
            element = owned_.back().get();
            ++countAll_;
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    void Release(T* element) {
        if (element == nullptr) return;
        if (PoolDevelopmentChecks() && std::find(m_Stack.begin(), m_Stack.end(), element) != m_Stack.end())
            ThrowReleasedTwice();
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(element);
    }

private:
    // The one creation function of T, shared by every pool of T.
    static std::unique_ptr<T> CreateDefault() { return std::make_unique<T>(); }

    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    Create m_ActionOnCreate;
    int countAll_ = 0;
    std::vector<std::unique_ptr<T>> owned_;
};

} // namespace Vexo::Helpers

// The game's stack of reusable values (one per platform type in the level builder): Get pops
// or calls the factory; Push runs the reset action, then keeps the value.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::function<T()> factoryMethod, std::function<void(T&)> resetMethod)
        : _factoryMethod(std::move(factoryMethod)), _resetMethod(std::move(resetMethod)) {}

    T Get() {
        if (_objectPool.empty()) return _factoryMethod();
        T value = std::move(_objectPool.back());
        _objectPool.pop_back();
        return value;
    }
    void Push(T obj) {
        if (_resetMethod) _resetMethod(obj);
        _objectPool.push_back(std::move(obj));
    }
    int Count() const { return static_cast<int>(_objectPool.size()); }

private:
    std::function<T()> _factoryMethod;
    std::function<void(T&)> _resetMethod;
    std::vector<T> _objectPool;
};
