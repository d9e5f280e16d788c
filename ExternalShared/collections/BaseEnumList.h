#pragma once

#include "ExternalShared/collections/ElementTraits.h"
#include "ExternalShared/collections/Errors.h"

#include <optional>
#include <vector>

// Read-only wrapper of one list that the engine fills when it loads the owning asset or
// object; until then the list is unset and every access is a null-reference error.
template <class T> class BaseEnumList {
public:
    std::optional<std::vector<T>> List;

    BaseEnumList() = default;
    virtual ~BaseEnumList() = default;

    const T& operator[](int i) const { return Item(i); }
    const T& Item(int i) const { return Vexo::Elements::CheckedItem(Checked(), i); }
    int Count() const { return static_cast<int>(Checked().size()); }

private:
    const std::vector<T>& Checked() const {
        if (!List) throw Vexo::NullReferenceError();
        return *List;
    }
};
