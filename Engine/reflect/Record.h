#pragma once

namespace Engine::Reflect {

// Polymorphic root of stored records, so code that holds an object only through the registry
// can still ask it for its hook interfaces with dynamic_cast.
class Record {
public:
    virtual ~Record() = default;
};

} // namespace Engine::Reflect
