#pragma once

#include "Engine/reflect/Record.h"

#include <string>
#include <vector>

// Interfaces through which stored objects take part in their own life cycle. Each derives
// from the polymorphic record root, so the storage, which holds objects type-erased, can ask
// any object for them.
class IOnCreateNew : public virtual Engine::Reflect::Record {
public:
    // Called on an object made because nothing could be loaded.
    virtual void OnCreateNew() = 0;
};

class IOnReBuild : public virtual Engine::Reflect::Record {
public:
    // Called after an object was loaded or made, and on an object that replaces another.
    virtual void OnReBuild() = 0;
};

class IOnLoaded : public virtual Engine::Reflect::Record {
public:
    // Called on an object that replaces a held one.
    virtual void OnLoaded() = 0;
};

class IOnSave : public virtual Engine::Reflect::Record {
public:
    // Called right before the object is written.
    virtual void OnSave() = 0;
};

class IOnInvalidate : public virtual Engine::Reflect::Record {
public:
    // Called on an object the storage lets go of.
    virtual void OnInvalidate() = 0;
};

// Objects that can merge two versions of their data (local and remote); the storage itself
// never merges. Implementers provide `template <class T> std::vector<T> Merge(a, b)`.
class IOnMerge : public virtual Engine::Reflect::Record {};

class ISyncableObject : public virtual Engine::Reflect::Record {
public:
    virtual std::string GetTimeStamp() = 0;
    // Called with the save stamp right before the object is written.
    virtual void SetTimeStamp(const std::string& currentTime) = 0;
    virtual void SetCloudTimeStamp(const std::string& saveTimeStamp) = 0;
};

// Marks a type stored with the engine's field-name JSON. The storage reads the mark from the
// type registry, so a type declares it there too: `.Implements<ITarvoJsonSerializable>()`.
class ITarvoJsonSerializable : public virtual Engine::Reflect::Record {};
