#include "ExternalShared/services/ComponentSettings.h"

namespace Vexo {

ComponentSettings::StoreIds& ComponentSettings::Store() {
    static StoreIds ids;
    return ids;
}

} // namespace Vexo
