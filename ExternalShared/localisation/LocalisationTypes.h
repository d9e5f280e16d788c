#pragma once

namespace Engine::Reflect {
class ModuleBuilder;
}

// The localisation records in the framework's type registry, so the JSON mapper can write a
// row as text and the storage knows the table's type.
void RegisterLocalisationTypes(Engine::Reflect::ModuleBuilder& module);
