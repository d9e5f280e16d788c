#pragma once

#include <cstddef>
#include <vector>

namespace Vexo::Extensions {

// The shape of the editor-set lists of value holders: the list itself, indexed access and a
// count.
template <class T> class ItemList {
public:
    std::vector<T> List;

    // Throws std::out_of_range for an index outside the list.
    T& Item(std::size_t i) { return List.at(i); }
    const T& Item(std::size_t i) const { return List.at(i); }
    std::size_t Count() const { return List.size(); }
};

} // namespace Vexo::Extensions
