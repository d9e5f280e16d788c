#pragma once

#include "ExternalShared/collections/BufferedList.h"

#include <cstdint>
#include <functional>

// A BufferedList that lends its buffer to a consumer that takes only whole arrays (the
// mesh setters) as an array of exactly the wanted length, without copying: the array's
// reported length is rewritten for the loan and written back afterwards. Between the loan
// and ResetLength nothing else may touch the list.
template <class T> class VaryingList : public BufferedList<T> {
public:
    using ArrayAction = std::function<void(const Vexo::Array<T>&)>;

    VaryingList() = default;

    // Address of element 0; the plain list has none, the named element lists give it when
    // they have a non-empty array.
    virtual void* GetBufferPointer() const { return nullptr; }

    // Lends Buffer reporting min(Length, length) elements. A length <= 0, or a list whose
    // array is absent or empty, lends nothing: absent, originalLength 0, no header.
    Vexo::Array<T> AsArrayOfLength(int length, std::uintptr_t& originalLength, Vexo::ArrayHeader*& header) {
        originalLength = 0;
        header = nullptr;
        Vexo::ArrayHeader* found = FindHeader(length);
        if (!found) return nullptr;
        header = found;
        originalLength = found->length;
        found->length = static_cast<std::uintptr_t>(std::min(this->Length, length));
        return this->Buffer;
    }

    void ResetLength(std::uintptr_t originalLength, Vexo::ArrayHeader* header) {
        if (header) header->length = originalLength;
    }

    // Lends for the duration of the action; the length is written back even when the action throws.
    void AsArrayOfLength(int length, const ArrayAction& action) {
        if (!action) return;
        Vexo::ArrayHeader* header = FindHeader(length);
        if (!header) return;
        struct Restore {
            Vexo::ArrayHeader* header;
            std::uintptr_t length;
            ~Restore() { header->length = length; }
        } restore{header, header->length};
        header->length = static_cast<std::uintptr_t>(std::min(this->Length, length));
        action(this->Buffer);
    }

    // The action sees exactly the items in use.
    void TrimBuffer(const ArrayAction& action) { AsArrayOfLength(this->Length, action); }

private:
    // The header that precedes element 0, found from GetBufferPointer.
    Vexo::ArrayHeader* FindHeader(int length) const {
        if (length <= 0) return nullptr;
        auto* p = static_cast<unsigned char*>(GetBufferPointer());
        if (!p) return nullptr;
        return reinterpret_cast<Vexo::ArrayHeader*>(p - sizeof(Vexo::ArrayHeader));
    }
};

namespace Vexo::Elements {
// GetBufferPointer of the named element lists.
template <class T> void* FirstElement(const BufferedList<T>& list) {
    if (!list.Buffer || list.Buffer.Length() < 1) return nullptr;
    return static_cast<void*>(list.Buffer.Data());
}
} // namespace Vexo::Elements
