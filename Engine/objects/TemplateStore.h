/*
 * Declares the per-host store that maps a resource path to its builder, its root transform kind
 * and the tree built from them, which stays unset until Find first succeeds.
 */
#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Host;

// The host's template registrations and the trees built from them.
class TemplateStore {
public:
    explicit TemplateStore(Host& host) : host_(host) {}

    void Register(std::string path, Templates::Builder builder, TransformKind rootKind);
    bool Has(std::string_view path) const { return entries_.find(path) != entries_.end(); }
    SceneObject* Find(std::string_view path);
    void Clear();

private:
    struct Entry {
        Templates::Builder builder;
        TransformKind rootKind = TransformKind::Plain;
        Ref<SceneObject> built;
    };
    void Drop(Entry& entry);

    Host& host_;
    // The transparent comparison lets Has and Find search with a string_view without making a
    // string.
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace Engine
