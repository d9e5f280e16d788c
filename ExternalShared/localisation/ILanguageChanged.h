#pragma once

// Told when the current language or build target changes, so it can show the new texts.
class ILanguageChanged {
public:
    virtual ~ILanguageChanged() = default;
    virtual void OnLanguageChanged() = 0;
};
