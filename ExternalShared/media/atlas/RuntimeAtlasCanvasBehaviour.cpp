/*
 * Destroys the canvas's atlas outright, even while other holders still share the pointer.
 */
#include "ExternalShared/media/atlas/RuntimeAtlasCanvasBehaviour.h"

#include "ExternalShared/media/atlas/RuntimeAtlas.h"

namespace Vexo {

void RuntimeAtlasCanvasBehaviour::OnDestroy() {
    if (atlas) atlas->Destroy();
    atlas.reset();
}

} // namespace Vexo
