#pragma once

#include "ExternalShared/collections/VaryingLists.h"

#include <memory>

namespace Vexo::Helpers {

// Vertex data of a generated mesh: positions, first uv channel and triangle indices. A list
// that is null does not exist (the binary record leaves it out).
class VertexHelper {
public:
    std::shared_ptr<VaryingVector3List> m_Positions;
    std::shared_ptr<VaryingVector2List> m_Uv0S;
    std::shared_ptr<VaryingIntList> m_Indicies;

    VertexHelper() = default;
};

} // namespace Vexo::Helpers
