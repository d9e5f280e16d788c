#pragma once

class IHandheld {
public:
    virtual ~IHandheld() = default;
    virtual void StartIndicator() = 0;
    virtual void StopIndicator() = 0;
};

// The platform's busy spinner in its small style.
class HandheldAndroidClient : public IHandheld {
public:
    void StartIndicator() override;
    void StopIndicator() override;
};

class HandheldDummyClient : public IHandheld {
public:
    void StartIndicator() override {}
    void StopIndicator() override {}
};

// The busy spinner. Nothing in the game calls it.
class HandheldManager {
public:
    static IHandheld& Factory();
    static void StartIndicator() { Factory().StartIndicator(); }
    static void StopIndicator() { Factory().StopIndicator(); }
};
