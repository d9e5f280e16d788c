#include "ExternalShared/media/ColorList.h"

#include "Engine/reflect/ModuleBuilder.h"

// Describes ColorList to the reflection module, with its colours as the field "List".
void RegisterColorListType(Engine::Reflect::ModuleBuilder& module) {
    module.Class<ColorList>("ColorList").Field("List", &ColorList::List);
}
