/*
 * Forwards the static template calls to the store of whichever host is current at the time of the
 * call, so no state is kept here.
 */
#include "Engine/objects/Templates.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/TemplateStore.h"

namespace Engine {

void Templates::Register(std::string path, Builder builder, TransformKind rootKind) {
    Host::Current().Templates().Register(std::move(path), std::move(builder), rootKind);
}

bool Templates::Has(std::string_view path) { return Host::Current().Templates().Has(path); }

SceneObject* Templates::Find(std::string_view path) { return Host::Current().Templates().Find(path); }

} // namespace Engine
