#pragma once

#include "ExternalShared/localisation/LocalisedTextBehaviour.h"

// The localised text of an interface text.
class LanguageText : public LocalisedTextBehaviour {
public:
    LanguageText() = default;
    LanguageText(const LanguageText&) = default;
};
