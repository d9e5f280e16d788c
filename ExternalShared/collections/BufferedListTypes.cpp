// Every element type the framework keeps in its lists is instantiated once here, so a
// change that breaks one of them fails the library build rather than a distant caller.
#include "Engine/objects/Object.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/collections/ListTemplate.h"
#include "ExternalShared/collections/VaryingLists.h"

#include <cstdint>

template class BufferedList<std::uint8_t>;
template class BufferedList<int>;
template class BufferedList<std::uint16_t>;
template class BufferedList<Engine::Color>;
template class BufferedList<Engine::Color32>;
template class BufferedList<Engine::Vector2>;
template class BufferedList<Engine::Vector3>;
template class BufferedList<Engine::Vector4>;
template class BufferedList<Engine::Object*>;
template class BufferedList<Engine::Ref<Engine::Object>>;
template class EventQueueList<Engine::Object*>;
template class EventList<Engine::Object*>;
template class VaryingList<int>;
template class Vexo::DataStructures::ListTemplate<int>;
template class Vexo::DataStructures::ListTemplate<Engine::Object*>;
