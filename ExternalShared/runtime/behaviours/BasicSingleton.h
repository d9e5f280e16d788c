#pragma once

// A plain object made with its parameterless constructor on first access and kept.
template <class T>
class BasicSingleton {
public:
    static T& Instance() {
        static T* instance = new T(); // never released: it may be used during shut-down
        return *instance;
    }

protected:
    BasicSingleton() = default;
};
