#pragma once

// How the editing tools treat a row; the game never reads it.
enum class LanguageEntryType : int {
    Used = 0,
    DoNotTranslate = 1,
    NotUsed = 2,
};
