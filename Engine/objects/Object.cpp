/*
 * Ties an object's lifetime to a table slot: each constructor takes one and the destructor frees
 * it, after which the id finds nothing.
 */
#include "Engine/objects/Object.h"

#include "Engine/objects/ObjectTable.h"

namespace Engine {

Object::Object() : id_(ObjectTable::Add(this)) {}

Object::Object(std::string name) : name_(std::move(name)), id_(ObjectTable::Add(this)) {}

Object::Object(const Object& other) : name_(other.name_), id_(ObjectTable::Add(this)) {}

Object::~Object() { ObjectTable::Remove(id_); }

bool Object::IsAlive() const { return ObjectTable::Find(id_) == this; }

} // namespace Engine
