#pragma once

#include "ExternalShared/localisation/LocalisedTextBehaviour.h"

// The localised text of a 3D text mesh.
class LanguageTextMesh : public LocalisedTextBehaviour {
public:
    LanguageTextMesh() = default;
    LanguageTextMesh(const LanguageTextMesh&) = default;
};
