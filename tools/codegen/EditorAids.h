#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <string_view>

// Components that only the editor tools read; they have no behaviour of their own.
class SerializedMonoField : public BaseBehaviour {
public:
    Engine::Ref<BaseBehaviour> Target;
};

class SortEdit : public Engine::Component {
public:
    bool Overriden = false;
};

// Editor helpers of the framework. Wiring button listeners is an editor operation and has no
// form here.
class TarvoExtension {
public:
    // Asset identifiers are resolved only inside the editor.
    static bool IsGUIDFileExists(std::string_view /*guid*/) { return false; }
};
