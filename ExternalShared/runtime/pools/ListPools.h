#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/pools/ObjectPools.h"
#include "ExternalShared/runtime/pools/PoolChecks.h"

#include <memory>
#include <vector>

namespace Vexo::Helpers {

// Scratch standard lists, one pool per element type. Get lends an empty list; Release clears
// it and keeps it (nullptr is ignored). The pool owns the lists.
template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* list) {
        if (list != nullptr) Pool().Release(list);
    }

private:
    using Pooled = ObjectPool<std::vector<T>>;
    static Pooled& Pool() {
        if (!s_ListPool) {
            static const bool registered = (FrameworkStatics::AddReset([] { s_ListPool.reset(); }), true);
            (void)registered;
            s_ListPool = std::make_unique<Pooled>(nullptr, [](std::vector<T>& list) { list.clear(); });
        }
        return *s_ListPool;
    }
    static inline std::unique_ptr<Pooled> s_ListPool;
};

// Scratch buffered lists: Get lends one with Length 0 (capacity at least minLength when
// given); Release clears every slot, keeps the array and the list.
template <class T>
class BufferedListPool {
public:
    static BufferedList<T>* Get() { return Pool().Get(); }
    static BufferedList<T>* Get(int minLength) {
        BufferedList<T>* list = Get();
        list->MakeLargerThan(minLength);
        return list;
    }
    static void Release(BufferedList<T>* list) {
        if (list != nullptr) Pool().Release(list);
    }

private:
    using Pooled = ObjectPool<BufferedList<T>>;
    static Pooled& Pool() {
        if (!s_BufferedListPool) {
            static const bool registered = (FrameworkStatics::AddReset([] { s_BufferedListPool.reset(); }), true);
            (void)registered;
            s_BufferedListPool = std::make_unique<Pooled>(nullptr, [](BufferedList<T>& list) { list.Clear(); });
        }
        return *s_BufferedListPool;
    }
    static inline std::unique_ptr<Pooled> s_BufferedListPool;
};

// Buffered lists kept in ascending order of capacity, so a request takes the smallest list
// that fits. A pooled list's Length records its capacity. The pool owns the lists it makes;
// Get takes the list it lends out of the pool.
template <class T>
class BufferedListPool2 {
public:
    // The largest pooled list with Length 0, or a new list (with an array) when none is pooled.
    static BufferedList<T>* Get() {
        State& state = Pooled();
        if (state.pool.Length == 0) return Make(BufferedList<T>::MinimumBufferSize);
        BufferedList<T>* list = state.pool.Pop();
        list->Length = 0;
        return list;
    }

    // A list of Length minLength (default slots): the smallest pooled list that fits, else the
    // largest grown to fit, else a new one.
    static BufferedList<T>* Get(int minLength) {
        State& state = Pooled();
        BufferedList<BufferedList<T>*>& pool = state.pool;
        BufferedList<T>* list = nullptr;
        if (pool.Length == 0) {
            list = Make(0);
            list->MakeLargerThan(minLength);
        } else if (pool.Buffer[0]->Length >= minLength) {
            list = pool.Buffer[0];
            pool.RemoveAt(0);
        } else if (pool.Buffer[pool.Length - 1]->Length <= minLength) {
            list = pool.Pop();
            list->MakeLargerThan(minLength);
        } else {
            for (int i = 1; i < pool.Length; ++i) {
                if (pool.Buffer[i]->Length >= minLength) {
                    list = pool.Buffer[i];
                    pool.RemoveAt(i);
                    break;
                }
            }
        }
        list->Length = minLength;
        return list;
    }

    // Resets every slot, records the capacity in Length and files the list behind the lists
    // of equal capacity. nullptr is ignored; a list without an array is a null-reference error.
    static void Release(BufferedList<T>* list) {
        if (list == nullptr) return;
        BufferedList<BufferedList<T>*>& pool = Pooled().pool;
        if (PoolDevelopmentChecks() && pool.Contains(list)) ThrowReleasedTwice();
        const int capacity = list->Buffer.Length();
        list->Length = capacity;
        list->Clear();
        list->Length = capacity;
        for (int i = 0; i < pool.Length; ++i) {
            if (pool.Buffer[i]->Length > capacity) {
                pool.Insert(i, list);
                return;
            }
        }
        pool.Add(list);
    }

    // The pooled lists, smallest first (for inspection).
    static const BufferedList<BufferedList<T>*>& Pool() { return Pooled().pool; }

private:
    struct State {
        BufferedList<BufferedList<T>*> pool;
        std::vector<std::unique_ptr<BufferedList<T>>> owned;
    };
    static State& Pooled() {
        if (!s_State) {
            static const bool registered = (FrameworkStatics::AddReset([] { s_State.reset(); }), true);
            (void)registered;
            s_State = std::make_unique<State>();
        }
        return *s_State;
    }
    static BufferedList<T>* Make(int capacity) {
        State& state = Pooled();
        state.owned.push_back(std::make_unique<BufferedList<T>>(capacity));
        return state.owned.back().get();
    }
    static inline std::unique_ptr<State> s_State;
};

} // namespace Vexo::Helpers
