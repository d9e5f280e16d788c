#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

// A stable sort that allocates nothing (std::stable_sort takes a buffer); the interface's
// lists are short - surfaces, hits under one pointer, queued layouts - so insertion is fine.
template <class T, class Less> void StableSortInPlace(T* items, std::size_t count, Less less) {
    for (std::size_t i = 1; i < count; ++i) {
        T moving = std::move(items[i]);
        std::size_t j = i;
        while (j > 0 && less(moving, items[j - 1])) {
            items[j] = std::move(items[j - 1]);
            --j;
        }
        items[j] = std::move(moving);
    }
}

template <class T, class Less> void StableSortInPlace(std::vector<T>& items, Less less) {
    StableSortInPlace(items.data(), items.size(), less);
}

} // namespace Engine
