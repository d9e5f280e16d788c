#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// The common base of scene objects and components: a name and an identity in the object
// table. The identity is never copied: a copy (as made when cloning) is a new object.
class Object {
public:
    virtual ~Object();

    Object& operator=(const Object&) = delete;

    // A component answers its scene object's name.
    virtual const std::string& Name() const { return name_; }

    // Unique for the life of the process and kept after destruction, so it can key
    // things owned by the object (its routines) even while they are torn down.
    uint64_t Id() const { return id_; }
    // False once the object was destroyed (its deferred destruction has run).
    bool IsAlive() const;

    static bool IsAlive(const Object* object) { return object != nullptr && object->IsAlive(); }

protected:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);

    std::string name_;

private:
    friend class Host;
    uint64_t id_ = 0;
};

} // namespace Engine
