#include "ExternalShared/collections/ID4.h"

// At most eight levels, so the walk up is short.
bool ID4::isa(ID4 ancestor) const {
    for (ID4 id = *this; id != none; id = id.super()) {
        if (id.super() == ancestor) return true;
    }
    return false;
}

bool ID4::same(ID4 rhs) const {
    if (*this == none) return false;
    return *this == rhs || isa(rhs);
}
