/*
 * Gives game code named functions for fixed text keys, so a mistyped name fails to compile, where
 * a mistyped key string would only show itself on screen. The result is a string of its own: a
 * caller that keeps it must call again after a language change.
 */
#pragma once

#include "ExternalShared/localisation/LanguageManager.h"

#include <string>

// One accessor per key that the game's code names; each looks its key up afresh.
class LanguageManagerGenerated {
public:
    static std::string cancel() { return LanguageManager::Get("cancel"); }
    static std::string endless_mode() { return LanguageManager::Get("endless_mode"); }
    static std::string music() { return LanguageManager::Get("music"); }
    static std::string options() { return LanguageManager::Get("options"); }
    static std::string play() { return LanguageManager::Get("play"); }
    static std::string score() { return LanguageManager::Get("score"); }
    static std::string sound() { return LanguageManager::Get("sound"); }
    static std::string yes() { return LanguageManager::Get("yes"); }
    static std::string your_best() { return LanguageManager::Get("your_best"); }
};
