#pragma once

#include <memory>
#include <typeindex>

namespace Vexo {

// What an asynchronous bundle load delivers: the asset and the type it was loaded as, or none.
struct VexoAsset {
    std::shared_ptr<void> Object;
    std::type_index Type{typeid(void)};

    template <class T> std::shared_ptr<T> As() const {
        return Type == typeid(T) ? std::static_pointer_cast<T>(Object) : nullptr;
    }
    explicit operator bool() const { return Object != nullptr; }
};

// The caller of an asynchronous bundle load: told exactly once per request, in request order,
// on the main thread; none means the load failed.
class IVexoAsyncRequestFinished {
public:
    virtual ~IVexoAsyncRequestFinished() = default;
    virtual void OnVexoAsyncRequestFinished(const VexoAsset& asset) = 0;
    // False for a caller that reads the asset only while it is told (an atlas copying a
    // picture into its texture): once no caller keeps it, the cache may let the asset go and
    // read it again from the bundle's bytes when it is next asked for.
    virtual bool KeepsAsset() const { return true; }
    // For a caller that keeps the asset: whether it still holds it. An asset none of whose
    // keepers holds it any more is let go by `VexoBundle::ReleaseUnheld` and read again when
    // next asked for.
    virtual bool HoldsAsset() const { return true; }
};

} // namespace Vexo
